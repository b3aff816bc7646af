REM Lists nested far too deep for CSV: the run stops with a message.
DIM a()
b = a
FOR i = 1 TO 20000
DIM c()
c.Add(i)
b.Add(c)
b = c
NEXT i
PRINT "built"
DIM r()
r.AddRow(1, "x,y")
r.AddRow(2, 3)
PRINT LEN(String.Escape("csv", r))
x$ = String.Escape("csv", a)
PRINT "not here"
