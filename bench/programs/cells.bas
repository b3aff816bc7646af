REM An array of 2,000,000 numbers: filled, then walked twice.
N = 2000000
DIM a(N)
FOR i = 1 TO N
a(i) = i * 0.5
NEXT i
FOR i = 2 TO N
a(i) = a(i) + a(i - 1)
NEXT i
s = 0
FOR i = 1 TO N STEP 1000
s = s + a(i)
NEXT i
STOP s
