x = 1
GOSUB 100
PRINT "back after true"
x = 0
GOSUB 100
PRINT "back after false"
STOP
100 IF x THEN RETURN
PRINT "x was false"
RETURN
