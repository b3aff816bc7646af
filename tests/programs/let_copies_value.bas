b = 1
a = b
FOR b = 5 TO 5
NEXT b
PRINT a; " "; b
