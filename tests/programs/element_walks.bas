REM Element reads walking tables along rows and down columns, to their edges
N = 3
DIM a(N, N)
DIM b(N, N)
FOR i = 1 TO N
FOR j = 1 TO N
a(i, j) = i * 10 + j
b(i, j) = i - j
NEXT j
NEXT i
FOR i = 1 TO N
FOR j = 1 TO N
s = 0
FOR k = 1 TO N
s = s + a(i, k) * b(k, j)
NEXT k
PRINT s;
PRINT " ";
NEXT j
PRINT ""
NEXT i
REM a row replaced by a shorter list, a row replaced by a number
DIM m(4, 2)
FOR i = 1 TO 4
m(i, 1) = i
m(i, 2) = i * 2
NEXT i
DIM short(1)
short(1) = 9
m(2) = short
m(3) = 7
FOR i = 1 TO 4
PRINT m(i, 1) + 0, m(i, 2) + 0
NEXT i
PRINT m(5, 1) + 0
PRINT m(4, 3) + 0
REM texts and lists in cells, indexes that are texts or unset
m(1, 1) = "12"
m(1, 2) = short
PRINT m(1, 1) * 2
PRINT m(1, 2) + 1
t$ = "2"
PRINT m(4, t$) * 1
PRINT m(4, u) * 1
PRINT m(4, "x") * 1
REM a list walked to its end and past it
DIM v(5)
FOR i = 1 TO 5
v(i) = i * i
NEXT i
s = 0
FOR i = 1 TO 6
s = s + v(i)
NEXT i
PRINT s
REM a function's own table beside the caller's of the same name
FUNCTION total(n)
DIM a(n, n)
a(n, n) = 100
t = 0
FOR i = 1 TO n
t = t + a(i, i)
NEXT i
RETURN t
PRINT total(2) + a(2, 2)
FUNCTION outer(n)
GLOBAL a
RETURN a(n, n) * 2
PRINT outer(3)
STOP a(3, 3) + b(3, 1)
