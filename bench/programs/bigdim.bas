REM A table of 5,000,000 rows of one cell, as DIM m(5000000, 1) makes it:
REM every cell written, then all of them summed.
N = 5000000
DIM m(N, 1)
FOR i = 1 TO N
m(i, 1) = i - INT(i / 7) * 7
NEXT i
s = 0
FOR i = 1 TO N
s = s + m(i, 1)
NEXT i
STOP s
