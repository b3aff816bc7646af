FUNCTION total(n)
s = 0
FOR k = 1 TO n
s = s + k
NEXT k
RETURN s
PRINT total(4)
PRINT total(5)
