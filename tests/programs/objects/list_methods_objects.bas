REM A list variable named like a registered object, and object methods on the same path
DIM Math()
Math.Add(4)
Math.Add(6)
PRINT Math.Count, Math.Get(2)
s = 0
FOR i = 1 TO 3
s = s + Math.Mod(i * 7, 4) + Math.Get(1)
NEXT i
PRINT s
DIM String()
String.Add("ab")
PRINT String.Get(1), String.Count
PRINT String.ToUpper("abc")
x = Math.PI
PRINT x > 3
Screen.Add(1)
PRINT Screen.Count
PRINT Math.Count + 0
