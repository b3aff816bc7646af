REM numbers written in place must not show through copies or earlier results
a = 1
b = a
a = a + 1
PRINT a; " "; b
FOR c = 1 TO 3
d = c
NEXT c
PRINT c; " "; d
s$ = "x"
t$ = s$
s$ = s$ + "y"
PRINT s$; " "; t$
s$ = 5
PRINT s$ + 1
DIM l()
l.Add(a)
a = 10
PRINT l.Get(1); " "; a
e = 3
