REM Signed approximate comparisons
PRINT -2 ≅ 2, -5 ≇ 5, -2 ≅ -2.000001, -2 ≅ -100, 3 ≅ 3.0000001, 0 ≅ 0
REM Hexadecimal literals read exactly up to 2^53
PRINT 0xFF, 0x100000000, 0x20000000000000
REM Rounding where the scale is not finite
PRINT Math.Round(1E307, 2), Math.Round(5, 400), Math.Round(123.456, -400), Math.Round(123.456, -1), Math.Round(2.345, 2)
REM Logarithms to base 10 and 2
PRINT INT(Math.Log(1000, 10)), Math.Log(1024, 2), Math.Log2(8), Math.Log(8, 2), INT(Math.Log(1E15, 10))
REM Max and Min skip unset entries wherever they are
DIM a(4)
a(2) = 5
a(4) = -1
PRINT a.Max, a.Min
DIM e(3)
PRINT e.Max, e.Min
