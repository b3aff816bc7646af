REM Chains of operations down the left operands: numbers all the way, a
REM text met on the way, a call in the middle, comparisons and truth values.
FUNCTION f(a, b, c, d)
RETURN a + b * c - d / 2 + a ** 2 - 1
FUNCTION t(a)
IF a > 2 THEN RETURN "t" + STR$(a)
RETURN a
FUNCTION n()
x = 1
END
PRINT f(1, 2, 3, 4)
PRINT f(1, 2)
PRINT f("5", 1, 1, 1)
PRINT 1 + 2 + t(1) + 4
PRINT 1 + 2 + t(3) + 4
PRINT 1 + 2 - t(3) * 2
PRINT "a" + 1 + 2 * 3 + "b"
PRINT 1 + 2 + "c" + 3 + 4
PRINT 1 + 2 = 3 + 0
PRINT 2 * 3 > 5 AND 1 < 2
PRINT 0 + 0 OR 0 - 0
PRINT 1 - 1 AND t(9)
PRINT 10 / 4 - 1 / 0 + 1
PRINT 1 + n() + 2
PRINT 2 + 3 ** 2 ** 0.5 - 1
PRINT 1 + 2 ≅ 3.0000000001 + 0
s = 0
FOR i = 1 TO 10
s = s + f(i, i - 1, 2, i * 3) - f(i, 1, 1, 1) + 1
NEXT i
PRINT s
ASSERT(1 + 2 + 3 = 6 + 0)
ASSERT(1 + 2 + 3 = 7 - 0)
REM Jumps in the program and in a FUNCTION, also deep in a recursion.
FUNCTION walk(k)
j = 0
60 j = j + 1
IF j < k THEN GOTO 60
IF k > 1 THEN j = j + walk(k - 1)
GOSUB 70
GOTO 80
70 j = j * 2
IF j > -1 THEN RETURN
80 RETURN j
c = 0
10 c = c + 1
IF c < 3 THEN GOTO 10
GOSUB 20
PRINT c, walk(4)
GOTO 30
20 c = c + 100
RETURN
30 STOP c + walk(3)
