FUNCTION fact(n)
IF n < 2 THEN RETURN 1
RETURN n * fact(n - 1)
PRINT fact(5)
PRINT fact(10)
