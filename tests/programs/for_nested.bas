FOR i = 1 TO 3
FOR j = 1 TO i
PRINT i; j;
NEXT j
PRINT ""
NEXT i
