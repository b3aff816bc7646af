x = 1
FUNCTION bump()
GLOBAL x
x = x + 1
RETURN x
PRINT bump()
PRINT bump()
PRINT x
