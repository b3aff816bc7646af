FOR i = 5 TO 1
PRINT "body "; i
NEXT i
PRINT i
FOR j = 1 TO 3 STEP 0
PRINT "zero step "; j
NEXT j
