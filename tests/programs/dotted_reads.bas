REM Dotted names read through lists, plain values, unknown names and calls
DIM l()
l.Add(3)
l.Add(9)
PRINT l.Count, l.Max, l.Min
PRINT l.Nothing
PRINT u.Count
n = 5
PRINT n.Count
t$ = "abc"
PRINT t$.Length
DIM m()
m.AddRow(1, 2)
PRINT m.Count
PRINT l.Count.Count
FUNCTION inside(k)
PRINT l.Count
RETURN k
FUNCTION shared(k)
GLOBAL l
PRINT l.Count
l.Add(k)
RETURN l.Count
PRINT inside(1)
PRINT shared(4)
FOR i = 1 TO l.Count
s = s + l.Get(i)
NEXT i
PRINT s
l = 7
PRINT l.Count
