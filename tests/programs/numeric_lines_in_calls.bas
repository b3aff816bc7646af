REM Numeric lines run in many contexts: deep calls, contexts used again, names that come and go
FUNCTION depth(n)
x = n * 2 + Math.Mod(n, 5)
IF n > 0 THEN y = depth(n - 1)
RETURN x + y
PRINT depth(150)
PRINT depth(150)
FOR i = 1 TO 5
PRINT depth(i)
NEXT i
FUNCTION twice(v)
w = v * 2
RETURN w + 0
FOR i = 1 TO 4
a = twice(i) + i * 10 + b
b = a - i
PRINT a; " "; b
NEXT i
FOR i = 1 TO 12
IF i = 3 THEN t = "x"
IF i = 10 THEN t = 5
u = i + t * 0 + i
PRINT u
NEXT i
FOR i = 1 TO 3
s = s + i * 2
PRINT VAL("s + 1"); " "; s
NEXT i
FOR i = 1 TO 3
n1 = i * 3
k = n1 + 1
PRINT k
NEXT i
STOP depth(3) + k
