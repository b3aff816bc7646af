REM A FUNCTION of four arguments called 1,000,000 times, then tak(18, 12, 6).
FUNCTION f(a, b, c, d)
RETURN a + b * c - d
FUNCTION tak(x, y, z)
IF y >= x THEN RETURN z
RETURN tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
s = 0
FOR i = 1 TO 1000000
s = s + f(i, 2, 3, 4)
NEXT i
STOP s + tak(18, 12, 6)
