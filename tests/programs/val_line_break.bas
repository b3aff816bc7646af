X = 1
n = VAL("1" + CHR$(10) + "X=99")
PRINT n; " "; X
m = VAL("2" + CHR$(13) + "PRINT 7")
PRINT m
PRINT VAL("1+2")
