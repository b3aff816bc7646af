REM A FUNCTION recursing through an argument of a comparison
FUNCTION f(q)
y = g(f(q)², 1) < 1 = 2 - 0.5
RETURN y
FUNCTION g(q, p)
RETURN q
x = f(1)
PRINT "after"
