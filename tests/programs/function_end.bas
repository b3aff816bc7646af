FUNCTION g(x)
y = x * 2
END y + 1
PRINT g(3)
PRINT "main goes on"
