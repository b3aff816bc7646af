a = 3
STOP a * 2
PRINT "never"
