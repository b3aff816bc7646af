FUNCTION g(n)
DIM Z(20000000)
RETURN 1
DIM A(0)
x = VAL("SPC(5) + CHR$(1/0)")
PRINT x
PRINT "go on"
y = VAL("g(2) + 1")
PRINT "not reached"
