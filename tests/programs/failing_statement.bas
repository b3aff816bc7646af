FUNCTION r(n)
RETURN r(n + 1)
PRINT "before"
x = r(1)
PRINT "after"
