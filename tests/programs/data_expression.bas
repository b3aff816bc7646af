DATA 3.5, "text", -2
READ x, t$, y
PRINT x
PRINT t$
PRINT x * y
