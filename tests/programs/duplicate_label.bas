10 PRINT "first"
10 PRINT "second"
GOTO 20
20 PRINT "end"
