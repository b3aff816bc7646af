REM One call site reaching a registered object, then a list of the same name, then a number
FOR k = 1 TO 3
PRINT k, Screen.Count, Screen.Get(1) + 0
Screen.Add(k * 10)
PRINT Math.Mod(k * 5, 3), Math.Max(k, 2)
IF k = 1 THEN DIM Screen()
IF k = 2 THEN Screen = 4
NEXT k
DIM Math()
FOR k = 1 TO 2
Math.Add(k)
PRINT Math.Count, Math.Get(k), Math.Mod(7, 4)
NEXT k
