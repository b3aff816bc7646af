REM Insertion sort of 3,000 numbers from a fixed sequence.
N = 3000
DIM a(N)
x = 12345
FOR i = 1 TO N
x = (x * 1103 + 12345) - INT((x * 1103 + 12345) / 65536) * 65536
a(i) = x
NEXT i
FOR i = 2 TO N
v = a(i)
j = i - 1
10 IF j < 1 THEN GOTO 20
IF a(j) <= v THEN GOTO 20
a(j + 1) = a(j)
j = j - 1
GOTO 10
20 a(j + 1) = v
NEXT i
check = 0
FOR i = 1 TO N
check = check + a(i) * i
NEXT i
STOP check
