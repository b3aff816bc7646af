FOR i = 1 TO 3
IF i < 3 THEN NEXT i
PRINT "after if "; i
NEXT i
PRINT i
