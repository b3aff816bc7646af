FOR i = 1 TO 4
IF i > 1 THEN
IF i > 2 THEN
PRINT i; " above two"
ELSE
PRINT i; " is two"
END IF
ELSE
PRINT i; " is one"
END IF
NEXT i
