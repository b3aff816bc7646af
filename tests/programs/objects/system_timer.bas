REM A timer calls Tick while the program waits; Tick ends the wait.
n = 0
FUNCTION Tick(value)
GLOBAL n
n = n + value
PRINT "tick " + n
IF n >= 3 THEN FOREVER STOP
RETURN 0
System.SetInterval("Tick", 20, 1)
FOREVER WAIT
PRINT "done " + n
