REM 40,000 interval timers set one after another (none fires before the run ends).
FUNCTION Tick(v)
RETURN 0
FOR i = 1 TO 40000
System.SetInterval("Tick", 5000, i)
NEXT i
STOP i
