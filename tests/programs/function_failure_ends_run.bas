FUNCTION f(n)
IF f(n + 1) > 0 THEN PRINT "then"
PRINT "level"
RETURN 1
DIM A(0)
A.Add(f(1))
PRINT "after"
