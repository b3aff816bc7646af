REM A FUNCTION recursing through an argument of a comparison, 950 levels deep
FUNCTION f(q)
IF q >= 950 THEN RETURN q
y = g(f(q + 1)², 1) < 1 = 2 - 0.5
RETURN y
FUNCTION g(q, p)
RETURN q
x = f(1)
PRINT "after "; x
