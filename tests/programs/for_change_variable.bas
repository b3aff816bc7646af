FOR i = 1 TO 10
PRINT i
i = i + 3
NEXT i
