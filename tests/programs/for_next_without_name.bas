FOR i = 1 TO 2
PRINT i
NEXT j
PRINT "a NEXT for another variable does nothing"
NEXT i
