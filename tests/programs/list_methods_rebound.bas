REM List methods and Count through a name whose value changes between calls
l = 5
l.Add(1)
PRINT l.Count
PRINT l.Get(1) + 1
DIM l()
l.Add(10)
l.Add(20, "x")
PRINT l.Count, l.Get(1), l.Get(3)
s = 0
FOR i = 1 TO 2
s = s + l.Get(i)
DIM l()
l.Add(100 * i)
l.Add(7)
NEXT i
PRINT s, l.Count
PRINT l.Get(0) + 1
PRINT l.Get(9) + 1
PRINT l.Get() + 1
PRINT l.Get(1, 2, 3) + 1
PRINT l.Get(1.9) * 2 + l.Get(2)
PRINT 1 + l.Get(1, 1)
l.Add()
PRINT l.Count
DIM m()
m.AddRow(1, 2)
m.AddRow(3, 4)
PRINT m.Get(2, 1) + m.Get(1, 2), m.Count
PRINT m.Get(2) + 1
PRINT m.Get(2, 5) + 1
FUNCTION drop(k)
GLOBAL l
DIM l()
l.Add(k * 3)
RETURN 1
PRINT l.Get(drop(4)) + 0, l.Count
PRINT l.Get(drop(5)), l.Count
l.Add(drop(6))
PRINT l.Count, l.Get(1)
FUNCTION local(k)
DIM l()
l.Add(k)
l.Add(k + 1)
RETURN l.Get(1) + l.Get(2) + l.Count
PRINT local(5), l.Count
t = 0
FOR i = 1 TO 3
t = t + local(i)
NEXT i
PRINT t
l = "text"
PRINT l.Get(1)
l.Add(3)
PRINT l.Count
DIM g()
g.Add(1)
FOR j = 1 TO g.Count
IF g.Count < 5 THEN g.Add(j * 2)
NEXT j
PRINT j, g.Count, g.Get(5)
k = 0
FOR j = 1 TO g.Count
k = k + g.Get(j) * g.Get(g.Count - j + 1)
NEXT j
STOP k + g.Mean
