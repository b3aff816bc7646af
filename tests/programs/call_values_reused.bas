REM Argument and local values of ended calls serve later calls: nothing of
REM one call's number, text or list shows in the next
FUNCTION echo(n)
PRINT n; " "; STR$(n)
RETURN n
FUNCTION retext(n)
n = "t" + STR$(n)
RETURN n
FUNCTION keep(n)
DIM l()
l.Add(n)
l.Add(n * 2)
RETURN l
FUNCTION count(n)
k = n * 10
IF n < 1 THEN RETURN k
RETURN count(n - 1) + k
PRINT echo(1.5)
PRINT echo(2)
PRINT retext(3)
PRINT echo(4)
a = keep(5)
b = keep(6)
PRINT a.Get(1), a.Get(2), b.Get(1), b.Get(2)
PRINT echo()
PRINT count(4)
PRINT echo(a.Get(2))
x = echo(7) + echo(8)
PRINT x
REM Calls through registered objects, lists and unknown names
FUNCTION modsum(n)
RETURN Math.Mod(n, 3) + Math.Mod(n * n, 7)
s = 0
FOR i = 1 TO 20
s = s + modsum(i)
NEXT i
PRINT s
DIM m()
FOR i = 1 TO 5
m.Add(Math.Mod(i, 2))
NEXT i
PRINT m.Count, m.Get(1), m.Get(2)
PRINT nothing.Foo(1)
PRINT Math.NoSuch(1)
STOP echo(9) + m.Count
