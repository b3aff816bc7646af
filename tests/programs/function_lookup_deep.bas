REM A call deep in a recursion finds the program's functions; a FUNCTION
REM named like an array is called, not read
DIM sq(3)
sq(2) = 40
FUNCTION sq(x)
RETURN x * x
FUNCTION down(n)
IF n = 0 THEN RETURN sq(3)
RETURN down(n - 1) + 1
FUNCTION top(n)
IF n = 0 THEN RETURN 0
RETURN top(n - 1) + sq(n)
PRINT down(30)
PRINT sq(2) + 1
PRINT top(4)
