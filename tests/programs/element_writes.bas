REM Element writes in place and at the edges the list itself handles
DIM a(3)
a(1) = 10
a(3) = a(1) + 1
a(2.5) = 7
a("2") = a(2) + 1
a(0) = 99
a(4) = 40
a(0/0) = 5
a(10000) = 1
PRINT a(1), a(2), a(3), a(4)
DIM m(2, 3)
m(1, 1) = 1
m(2, 3) = 23
m(2, 4) = 24
m(1, 2.9) = 12
m(3, 1) = 31
m(1) = 100
PRINT m(1), m(1, 1), m(2, 3), m(2, 4)
DIM l()
l(1) = 5
l.Add(6)
l(1) = 50
PRINT l.Count, l(1)
t$ = "abc"
t$(1) = "x"
PRINT t$
n = 3
n(1) = 4
PRINT n
b = a
b(1) = -1
PRINT a(1), b(1)
FUNCTION fill(k)
DIM f(2)
f(k) = k * 10
RETURN f(k)
PRINT fill(2)
STOP a(3)
