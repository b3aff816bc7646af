REM Rows of a DIM table taken as values: one list per row while it lives,
REM written through both ways, grown apart, replaced, kept after the table goes
DIM m(4, 2)
m(1, 1) = 1
r = m(1)
s = m(1)
r(2) = "two"
PRINT m(1, 2), s(2), m
m(1, 1) = 11
PRINT r, r.Count, r.Max, r.Mean
r.Add(3)
PRINT m(1), m(1, 3), s.Count, m.MaxOf(3)
m(2) = m(3)
m(2, 1) = 21
PRINT m(3, 1), m(2)
t = m(3)
m(3) = 0
PRINT t, m(3), m(2), m.Max
m(4, 3) = 43
PRINT m(4), m.Count, m(4, 2)
FUNCTION rowof(n)
DIM z(3, 2)
z(2, 1) = n
RETURN z(2)
u = rowof(5)
PRINT u, u.Count
w = m(4)
w.RemoveAlgorithm = "First"
w.MaxCount = 2
x = m(4)
PRINT x.MaxCount, x.RemoveAlgorithm
m(1, 1) = m
PRINT m(1), String.Escape("json", m(2))
DIM m(2, 2)
PRINT r, m, t
FOR i = 1 TO 1100
DIM c(2, 2)
y = c(1)
y(1) = c
c(2, 2) = y
NEXT i
PRINT c(2, 2), String.Escape("json", c(2))
y.Fill(4)
PRINT c(1, 2), y
