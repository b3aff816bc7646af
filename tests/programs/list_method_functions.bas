REM FUNCTIONs whose names look like list methods, from the program and from inside calls
DIM l()
l.Add(5)
DIM m()
m.Add(6)
FUNCTION m.Get(i)
RETURN 90 + i
FUNCTION m.Add(x)
PRINT "add " + STR$(x)
RETURN x
FUNCTION both(k)
DIM m()
m.Add(k)
l.Add(k)
RETURN m.Get(1) + l.Get(1) + m.Count
FUNCTION viaglobal(k)
GLOBAL l
l.Add(k)
RETURN l.Get(l.Count) + m.Get(k)
s = 0
FOR i = 1 TO 3
s = s + l.Get(1) + m.Get(i)
m.Add(i)
NEXT i
PRINT s, m.Count, l.Count
PRINT both(2), l.Count
t = 0
FOR i = 1 TO 2
t = t + both(i)
NEXT i
PRINT t
PRINT viaglobal(7), viaglobal(8), l.Count, l.Get(3)
