total = 0
IF 1 THEN
FOR k = 1 TO 4
total = total + k
NEXT k
PRINT "inside "; total
END IF
PRINT "after "; k
