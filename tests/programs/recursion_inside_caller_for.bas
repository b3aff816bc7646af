REM a FUNCTION that recurses while its caller's FOR runs, with a loop variable of the same name
FUNCTION depth(n)
IF n <= 0 THEN RETURN 0
s = 0
FOR i = 1 TO n
s = s + 1
NEXT i
RETURN s + depth(n - 1)
total = 0
FOR i = 1 TO 4
total = total + depth(i)
PRINT i; " "; total
NEXT i
PRINT i
STOP total
