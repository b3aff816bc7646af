REM Parameters read and written by name: VAL, DUMP, GLOBAL, a FOR over one, a repeated name
g = 100
FUNCTION viaval(a, b)
t = a * 10
PRINT VAL("a + b"); " "; t
a = a + 1
PRINT VAL("a"); " "; a
b = "text"
RETURN VAL("a * 2") + LEN(b)
PRINT viaval(2, 3)
FUNCTION dumped(x, y)
x = x * 3
DUMP
RETURN x + y
PRINT dumped(4, 5)
FUNCTION shadow(g)
GLOBAL g
g = g + 1
RETURN g
PRINT shadow(7); " "; g
FUNCTION looped(n)
s = 0
e = n + 3
FOR n = n TO e
s = s + n
NEXT n
RETURN s * 1000 + n
PRINT looped(2)
FUNCTION twice(p, p)
RETURN p
PRINT twice(1, 2)
FUNCTION deep(n)
IF n <= 0 THEN RETURN VAL("n")
k = deep(n - 1)
RETURN k + n
PRINT deep(5)
FUNCTION missing(a, b)
RETURN VAL("b")
PRINT missing(1)
STOP viaval(1, 1) + dumped(1, 1)
