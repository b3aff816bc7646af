REM Texts grown by chains of "+", with and without the target in front.
s$ = "a"
t$ = s$
s$ = s$ + "b" + 1 + "c"
PRINT s$
PRINT t$
FUNCTION change(x)
GLOBAL s$
s$ = "changed"
RETURN x
s$ = s$ + change("!") + "?"
PRINT s$
FUNCTION grow(x)
GLOBAL s$
s$ = s$ + "<" + x + ">"
RETURN "#"
s$ = s$ + grow("in") + "|"
PRINT s$
u$ = "p" + "q" + 1 + 2 + s$
PRINT u$
PRINT s$
n = 1 + 2 + "x"
PRINT n
w$ = "w"
FOR i = 1 TO 5
w$ = w$ + i + "," + w$
NEXT i
PRINT LEN(w$)
PRINT LEFT(w$, 12)
l$ = "x"
l$ = l$ + l$ + l$
PRINT l$
v$ = "v"
FUNCTION twice(x)
RETURN x + x
FOR i = 1 TO 3
v$ = v$ + twice(v$) + "."
NEXT i
PRINT v$
DIM a(2)
a(1) = "e"
a(1) = a(1) + "f" + "g"
PRINT a(1)
k = 5
k = k + 1 + "2"
PRINT k
