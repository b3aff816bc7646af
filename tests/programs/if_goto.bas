x = 1
10 PRINT x
x = x + 1
IF x < 4 THEN GOTO 10
PRINT "done"
