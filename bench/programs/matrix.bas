N = 300
DIM a(N, N)
DIM b(N, N)
DIM c(N, N)
FOR i = 1 TO N
FOR j = 1 TO N
a(i, j) = i + j
b(i, j) = i - j
NEXT j
NEXT i
FOR i = 1 TO N
FOR j = 1 TO N
s = 0
FOR k = 1 TO N
s = s + a(i, k) * b(k, j)
NEXT k
c(i, j) = s
NEXT j
NEXT i
STOP c(N, N) + c(1, 1)
