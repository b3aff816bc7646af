REM Element writes over cells others have read, held or filled
DIM a(3)
a(1) = 5
x = a(1)
a(1) = 6
PRINT x, a(1)
DIM l()
l.Add(1)
DIM m(2, 2)
m(1, 1) = l
r = m(1, 1)
m(1, 1) = 3
PRINT r, m(1, 1), l.Count
m(2, 1) = m
m(2, 1) = "t"
PRINT m(2, 1), m(2, 2)
FOR i = 1 TO 2
FOR j = 1 TO 2
m(i, j) = i * 10 + j
m(i, j) = m(i, j) + 1
NEXT j
NEXT i
PRINT m(1, 1), m(1, 2), m(2, 1), m(2, 2)
k = 2
a(k) = a(k) + 10
a(k) = a(k) * 2
PRINT a
c = a
c(3) = 1
PRINT a(3)
m(2, 2) = 40
PRINT m.Fill(7)
PRINT m(2, 2)
a(3) = 99
PRINT a.Fill(0)
