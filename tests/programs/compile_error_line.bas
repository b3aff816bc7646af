PRINT "ok"
LET = 5
PRINT "still ok"
