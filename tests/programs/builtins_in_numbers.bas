REM Built-ins in arithmetic, where no value is made for their result
a = 1 + Math.Mod(17, 5) + Math.Mod(-17, 5) * 10
PRINT a
PRINT 0 + Math.Mod(7.5, 2) + Math.Mod(5, 0) * 0
PRINT 2 * Math.Pow(2, 10) - Math.Pow("3", 2)
PRINT 1 * ATAN2(1, 1) + Math.Atan2(0, -1)
PRINT 0 + Math.Sqrt(16) + Math.Abs(-3) + Math.Floor(2.7)
PRINT 0 + SQR("16") + INT(-2.5) + SGN(-7) + ABS(-1.5)
PRINT 1 + LEN(12345) + LEN("abc")
PRINT 1 + Math.Mod(5)
PRINT 1 + Math.Sqrt()
PRINT 1 + SQR()
t$ = "9"
PRINT 1 + SQR(t$) + Math.Abs(t$)
PRINT 0 + Math.Mod(-0, 5)
PRINT 0 + Math.Mod(-10, 5)
PRINT 0 + Math.Mod(4503599627370497, 7)
PRINT 0 + Math.Mod(9007199254740993, 10)
PRINT 0 + Math.Mod(-7.25, 2)
PRINT 0 + Math.Mod(7, 2.5)
PRINT 0 + Math.Mod(1/0, 3)
PRINT 0 + Math.Mod(3, 1/0)
PRINT 0 + Math.Mod(4503599627370495, -4503599627370494)
PRINT 0 + Math.Mod(-4503599627370495, 3)
PRINT 0 + Math.Mod(0/0, 3)
PRINT 1 + STR$(4)
PRINT 1 + VAL("2 + 3")
FOR i = 1 TO 3
s = s + Math.Mod(i * i, 3) + COS(0)
NEXT i
STOP s
