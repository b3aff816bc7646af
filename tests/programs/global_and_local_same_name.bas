REM n is GLOBAL in bump and a local of its own in count
n = 10
FUNCTION bump(k)
GLOBAL n
n = n + k
RETURN n
FUNCTION count(k)
n = 0
FOR j = 1 TO k
n = n + 1
NEXT j
RETURN n
PRINT bump(1)
PRINT count(3)
PRINT n
PRINT bump(5)
PRINT count(2); " "; n
FOR i = 1 TO 3
n = n + bump(i) - count(i)
NEXT i
PRINT n
