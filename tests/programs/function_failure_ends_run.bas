FUNCTION f(n)
IF n > 50 THEN DIM Z(20000000)
IF f(n + 1) > 0 THEN PRINT "then"
PRINT "level"
RETURN 1
DIM A(0)
A.Add(f(1))
PRINT "after"
