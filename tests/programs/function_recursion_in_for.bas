FUNCTION Count(n)
IF n <= 0 THEN
RETURN 1
END IF
total = 0
FOR i = 1 TO 2
total = total + Count(n - 1)
NEXT i
RETURN total
PRINT Count(3)
STOP Count(2)
