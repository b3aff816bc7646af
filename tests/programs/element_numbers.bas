REM Element reads inside numeric expressions
DIM m(2, 3)
m(1, 2) = 5
m(2, 3) = "7"
PRINT m(1, 2) * 2 + 1
PRINT m(2, 3) + 1
PRINT m(1, 1) + 1
PRINT m(1.9, 2.9) + 0
PRINT 1 + m(3, 1)
PRINT 1 + m(1, 4)
PRINT 2 * m(1)
DIM l()
l.Add(4)
l.Add("x")
PRINT l(1) * l(1)
PRINT l(2) + 1
PRINT SQR(l(1))
s = 0
FOR i = 1 TO 2
s = s + m(1, 2) * i
NEXT i
PRINT s
