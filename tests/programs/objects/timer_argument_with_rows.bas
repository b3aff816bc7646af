REM Timers handed lists with rows: each is let go when the run ends.
FUNCTION Tick(v)
GLOBAL n
n = n + 1
IF n >= 2 THEN FOREVER STOP
RETURN 0
DIM m(3, 2)
m.AddRow(1, 2)
j = String.Parse("json", "[[1,2],[3]]")
System.SetInterval("Tick", 20, m)
System.SetInterval("Tick", 20, j)
FOREVER WAIT
d = DateTime.GetNow()
PRINT d.Year > 2000
