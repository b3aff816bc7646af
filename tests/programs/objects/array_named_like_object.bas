REM Arrays named like registered objects: writes reach the array, as reads do
DIM Data(3)
Data(1) = 5
Data[2] = "two"
k = 3
Data(k) = k * 2
PRINT Data(1), Data(2), Data(3)
DIM Math(2, 2)
Math(2, 1) = 7
PRINT Math(2, 1)
FUNCTION fill(n)
DIM String(2)
String(n) = n + 40
RETURN String(n)
PRINT fill(2)
