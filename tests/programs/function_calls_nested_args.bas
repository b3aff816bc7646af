REM Calls nested in arguments of the same FUNCTION, return values of every kind from one FUNCTION, and a depth failure met while an argument is evaluated
FUNCTION add(a, b)
RETURN a + b
PRINT add(add(1, 2), add(add(3, 4), 5))
FUNCTION pick(k)
IF k = 1 THEN RETURN "one"
IF k = 2 THEN RETURN k * 2
IF k = 3 THEN
DIM l()
l.Add(k)
RETURN l
END IF
END
PRINT pick(1); " "; pick(2); " "; pick(1); " "; pick(2)
x = pick(3)
PRINT x.Count, x.Get(1)
PRINT pick(4)
PRINT pick(2) + pick(2)
PRINT pick(1) + pick(1)
FUNCTION down(n)
IF n <= 0 THEN RETURN 0
RETURN down(down(n - 1) * 0 + n - 1) + 1
PRINT down(4)
FUNCTION deeper(n)
RETURN deeper(deeper(n + 1))
PRINT "before"
PRINT deeper(1)
PRINT "never"
