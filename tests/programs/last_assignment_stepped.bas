REM the result is the last assigned value object, which a FOR then steps
x = 5
y = 2
x = x + 1
FOR x = 1 TO 2
NEXT x
