REM Call sites reached from the program and from inside calls, with
REM numbers, texts, lists and missing arguments
FUNCTION helper(x)
RETURN x + 1
FUNCTION run(x)
RETURN helper(x) * 2
FUNCTION pair(a, b)
RETURN a * 10 + b
FUNCTION texts(a$, n)
RETURN a$ + STR$(n)
FUNCTION first(l)
RETURN l.Get(1)
total = 0
FOR i = 1 TO 3
total = total + run(i) + helper(i)
NEXT i
PRINT total
PRINT pair(3, 4) + pair(pair(1, 2), 5)
PRINT texts("n=", 7)
PRINT texts(5, "x")
PRINT pair(1)
PRINT pair()
DIM l()
l.Add(42)
PRINT first(l) + 1
q = 2
PRINT pair(q, q) + run(q)
IF helper(-1) THEN PRINT "zero is true"
IF helper(0) THEN PRINT "one is true"
IF texts("", 0) THEN PRINT "text 0 is true"
