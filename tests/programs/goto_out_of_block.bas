n = 0
10 n = n + 1
IF n < 3 THEN
IF n > 0 THEN GOTO 10
PRINT "never"
END IF
PRINT n
