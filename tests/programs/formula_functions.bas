REM FUNCTIONs whose bodies are only RETURNs and one-line IF ... THEN RETURNs
REM of number formulas of their parameters: every shape of call gives what
REM a call in a context of its own gives
FUNCTION area(w, h)
RETURN w * h
FUNCTION sign(x)
IF x > 0 THEN RETURN 1
IF x < 0 THEN RETURN -1
RETURN 0
FUNCTION first(a, b)
RETURN a
FUNCTION seven()
RETURN 7
FUNCTION mix(a, b, c, d)
RETURN (a + b) * c / d - a ** 2 ** 0.5 + (a <> b) + (c >= d) * 10 + (a = 1 AND b = 2) + (a > 5 OR d < 0)
FUNCTION twice(a, a)
RETURN a * 2
FUNCTION maybe(x)
IF x THEN RETURN x * 100
RETURN
FUNCTION pick(x, y)
IF x THEN RETURN y
IF y THEN RETURN x
RETURN x - y
FUNCTION hyp(a, b)
IF SGN(a) < 0 THEN RETURN -SQR(a * a + b * b)
RETURN SQR(a * a + b * b) + ABS(INT(-a / 3)) + ATAN2(a, b) + Math.Floor(b / 2)
FUNCTION noisy(x)
PRINT "noisy "; x
RETURN x
FOR i = -2 TO 2
PRINT i; " "; area(i, 3); " "; sign(i); " "; first(i, 9); " "; seven(); " "; maybe(i)
NEXT i
PRINT mix(1, 2, 3, 4); " "; mix(6, 6, 4, 4); " "; mix(0, 0, 1, 0)
PRINT twice(1, 5); " "; twice(3)
PRINT hyp(3, 4); " "; hyp(-3, 4); " "; hyp(0, 0); " "; hyp(1)
PRINT area(2); " "; area(); " "; sign()
PRINT area(2, 3, noisy(4)); " "; area(noisy(2), noisy(3))
PRINT area(2, "x"); " "; area("3", 2); " "; first("t", 1); " "; first(1, "t")
PRINT "[" + maybe(0) + "]"; " "; maybe(0) + 1; " "; maybe(0.5); " "; pick(0, 4); " "; pick(0, 0); " "; pick(2, 0)
PRINT pick(0 / 0, 3); " "; pick(0, 0 / 0); " "; pick(0, "y"); " "; pick("x", 0)
PRINT 10 / area(0, 5); " "; area(1E300, 1E300); " "; sign(area(-1, 1E300 * 10))
s = 0
FOR i = 1 TO 1000
s = s + area(i, 2) + sign(i - 500)
NEXT i
PRINT s
STOP seven() + sign(-3) * area(2, 2)
