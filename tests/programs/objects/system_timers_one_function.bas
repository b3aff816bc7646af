REM Two timers on one function: each gets its own calls.
a = 0
b = 0
FUNCTION Tick(which)
GLOBAL a
GLOBAL b
IF which = 1 THEN a = a + 1
IF which = 2 THEN b = b + 1
IF a >= 3 AND b >= 3 THEN FOREVER STOP
RETURN 0
System.SetInterval("Tick", 20, 1)
System.SetInterval("Tick", 20, 2)
FOREVER WAIT
PRINT "both timers called"
