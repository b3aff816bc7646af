REM Numeric assignments: arithmetic of numbers, names and built-ins, and the same lines meeting texts, lists and unset names
FOR i = 1 TO 6
s = s + Math.Mod(i * i, 7) - Math.Pow(2, i) / 4 + ATAN2(i, 1) * 0 + SQR(i * i) + Math.Sin(0)
c = (i > 3) + (i = 2) * 10 + (i <> 5) * 100 + (i <= 1) * 1000 + (i >= 6) * 10000 + (i < 2)
q = i / (i - 3) + u
PRINT s; " "; c; " "; q
NEXT i
PRINT 1 + 2 * 3 - 4 / 8 + 2 ** 3 ** 2
PRINT 0 + 1 / 0; " "; 0 - 1 / 0; " "; 0 + 0 / 0
PRINT 0 + Math.Mod(5, 0) + z
PRINT 3 ≅ 3.0000001
x = 5
FOR i = 1 TO 3
y = x + i * 2
PRINT y
IF i = 1 THEN x = "7"
IF i = 2 THEN x = "ab"
NEXT i
PRINT y
t$ = "4"
w = 2 * t$ + 1
PRINT w
DIM l()
l.Add(3)
v = l + 1
PRINT v
v = 1 + l
PRINT v
m = 1 + Math.Mod(4)
PRINT m
a = SIN(0) + COS(0) + ABS(-2) + INT(2.5) + SGN(-3) + EXP(0) + LN(1)
PRINT a
n = 2
FOR i = 1 TO 4
n = n * n + 0
NEXT i
PRINT n
FUNCTION f(k)
r = k * 2 + Math.Mod(k, 3)
IF k > 0 THEN r = r + f(k - 1)
RETURN r
PRINT f(5)
FUNCTION g(k)
GLOBAL gg
gg = gg + k * 10 + Math.Mod(k, 4)
RETURN gg
gg = 1
FOR i = 1 TO 3
h = g(i) + gg * 0 + i
PRINT h; " "; gg
NEXT i
STOP s + c
