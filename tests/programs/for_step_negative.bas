FOR i = 10 TO 1 STEP -3
PRINT i
NEXT i
PRINT "after "; i
