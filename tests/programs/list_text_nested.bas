DIM B(2)
B(1) = 7
B(2) = 8
DIM A(6)
FOR i = 1 TO 5
A(i) = i
NEXT i
A(6) = B
PRINT A
A(1) = A
PRINT A
DIM C(3)
x = C(1)
