DIM l()
FOR i = 1 TO 100000
l.Add(i)
NEXT i
s = 0
FOR i = 1 TO l.Count
s = s + l.Get(i)
NEXT i
STOP s + l.Mean
