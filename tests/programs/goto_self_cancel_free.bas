n = 0
10 n = n + 1
IF n < 1000 THEN GOTO 10
PRINT n
