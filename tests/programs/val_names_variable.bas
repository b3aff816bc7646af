REM VAL of a text that names a variable, also one that changes and one never set
x = 4
PRINT VAL("x")
FOR k = 1 TO 3
x = x * 2
PRINT VAL("x") + k
NEXT k
PRINT VAL("nothing")
FUNCTION half(v)
RETURN VAL("v / 2")
PRINT half(9)
y = VAL("x + 1")
PRINT y
PRINT x
