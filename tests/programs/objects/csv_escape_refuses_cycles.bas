REM A list that holds itself cannot be written as CSV: the run stops with a message.
DIM a()
a.Add(1)
a.Add(a)
x$ = String.Escape("csv", a)
PRINT "not here"
