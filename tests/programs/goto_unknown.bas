GOTO 999
GOSUB 998
PRINT "still running"
