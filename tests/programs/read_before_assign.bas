REM names read before any assignment read 0, in the program and in a call
PRINT never + 1
total = total + 5
PRINT total
FUNCTION fresh(a)
RETURN unset * 2 + a
PRINT fresh(3)
FOR i = 1 TO 3
acc = acc + i
late = late + 1
NEXT i
PRINT acc; " "; late
PRINT counter
counter = 7
PRINT counter
