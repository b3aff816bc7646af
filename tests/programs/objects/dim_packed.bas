REM Arrays DIM made: numbers, texts, lists and nothing in their cells;
REM rows taken as lists, grown, replaced and filled; cycles dropped
DIM m(3, 2)
m(1, 1) = 5
m(1, 2) = "five"
m(2, 1) = m(1, 1) * 2
PRINT m(1, 1), m(1, 2), m(2, 1), m(2, 2), m(3, 2)
PRINT m.Max, m.Mean, m.MaxOf(1), m.MinOf(1), m.Count
r = m(2)
r(2) = 22
PRINT m(2, 2), r.Count, m
m(3, 4) = 34
PRINT m(3), m(3, 3), m(3, 4)
m(1) = 7
PRINT m(1), m.Count
DIM a(6)
FOR i = 1 TO 6
a(i) = i * i
NEXT i
a(2) = "t"
a(3) = a
PRINT a, a.Max, a.Min, a.Mean, a.SumOfSquares
a(3) = 9
DIM l()
l.Add(1)
l.Add(2)
a(4) = l
a(4, 2) = 20
PRINT l.Get(2), a(4, 1), a.Get(4, 2)
PRINT a.Fill(3), a, l
DIM t(2, 2)
t(1, 1) = "x"
t.Fill(0)
PRINT t, t(1, 1) + t(2, 2)
FOR i = 1 TO 3
DIM c(2, 2)
c(1, 1) = c
c(2, 2) = i
NEXT i
PRINT c(2, 2), c.ToString()
DIM e(4, 0)
PRINT e.Count, e(1), LEN(String.Escape("csv", m))
PRINT e(1, 1)
