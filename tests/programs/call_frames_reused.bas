REM A call context serves the next call of the same FUNCTION: what one call
REM did to it (names entered, locals made, a value returned or not, a text
REM in a parameter) never shows in the next
FUNCTION f(a, b)
IF a = 0 THEN RETURN
IF a = 1 THEN PRINT VAL("a + b"); " "; k
IF a = 2 THEN k = 7
IF a = 3 THEN DUMP
IF a = 4 THEN RETURN a + b * 2
IF a = 5 THEN b = "t"
RETURN a + b
FOR i = 1 TO 6
PRINT i; ":"; f(i, 10); " "; f(0, 1); " "; f(2, 3); " "; f(i, i)
NEXT i
PRINT f(0, 0)
x = f(4, 1)
PRINT x; f()
FUNCTION g(p)
IF p > 100 THEN STOP "big"
RETURN p * 3 - 1
FUNCTION h(p)
RETURN p + 0.5
FOR i = 1 TO 3
PRINT g(i), h(i), g(i * 50), h(g(i))
NEXT i
FUNCTION m(n, t)
RETURN n * 2 + t
FOR i = 1 TO 12
IF i < 10 THEN PRINT m(i, "x");
IF i >= 10 THEN PRINT m(i, 1);
NEXT i
PRINT
FUNCTION down(n)
IF n <= 0 THEN RETURN
IF n = 3 THEN RETURN n * 10 + down(n - 1)
k = down(n - 1)
RETURN n + k
PRINT down(5); " "; down(2); " "; down(0); " "; down(4)
FUNCTION lst(n)
DIM q()
q.Add(n)
RETURN q
FUNCTION cnt(l, n)
RETURN l.Count + n
a1 = lst(5)
PRINT cnt(a1, 1); cnt(lst(2), 2); cnt(a1, 3)
STOP f(5, 5)
