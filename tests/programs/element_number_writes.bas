REM Element writes of numbers and IF conditions of numbers, in the shapes the fast paths take and the ones they leave
FUNCTION fill(x, n)
IF n < 1 THEN RETURN 0
x(n) = n * n
RETURN fill(x, n - 1) + x(n)
FUNCTION grow(x)
x.Add(7)
RETURN x.Count
FUNCTION pick(n)
IF n > 2 THEN RETURN 1
IF n = 2 THEN
RETURN 2
ELSE
RETURN 3
END IF
RETURN 0
DIM a(5)
PRINT fill(a, 5), a
t = 0
FOR i = 1 TO 100
t = t + pick(i - 98)
NEXT i
PRINT t
REM The cell held a text, then a list, then a number again
a(2) = "two"
a(3) = a
a(2) = 2.5
a(3) = a(2) * 2
PRINT a(2), a(3), a
REM Indexes that are texts, fractions, out of range, or run code
a("4") = 40
a(4.5) = 45
a(0) = 1
a(9) = 9
DIM g()
g.Add(1)
g(grow(g)) = 99
PRINT a, g
REM A table, and a row of it taken as a list first
DIM m(2, 3)
m(2, 3) = 23
r = m(1)
m(1, 2) = 12
r(1) = 11
PRINT m, r
REM Conditions whose names turn into texts and back
v = 1
n = 0
FOR i = 1 TO 20
IF i = 5 THEN v = "x"
IF i = 15 THEN v = 3
IF v < 2 THEN n = n + 1 ELSE n = n + 100
IF v THEN
n = n + 1000
END IF
NEXT i
PRINT n
REM The sort's inner loop, leaving by GOTO from an IF with no ELSE
DIM s(6)
s(1) = 5
s(2) = 3
s(3) = 9
s(4) = 1
s(5) = "7"
s(6) = 2
FOR i = 2 TO 6
v = s(i)
j = i - 1
10 IF j < 1 THEN GOTO 20
IF s(j) <= v THEN GOTO 20
s(j + 1) = s(j)
j = j - 1
GOTO 10
20 s(j + 1) = v
NEXT i
PRINT s
k = 4
m(2, 1) = k * 2
