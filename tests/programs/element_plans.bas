REM Element reads inside numeric assignments: numbers, texts, unset lists, calls of the same shape
DIM m(2, 2)
m(1, 1) = 3
m(1, 2) = 4
m(2, 1) = "7"
DIM v(4)
FOR i = 1 TO 4
v(i) = i * 10
NEXT i
x = m(1, 1) * 2 + m(1, 2)
PRINT x
x = m(2, 1) + 1
PRINT x
x = v(INT(2.7)) + v(v(1) / 10 + 2) - m(1, 1)
PRINT x
FOR r = 1 TO 3
w = q(r) + 1
PRINT w
IF r = 1 THEN DIM q(3)
IF r = 1 THEN q(2) = 5
IF r = 1 THEN q(3) = 6
NEXT r
FUNCTION f(n)
RETURN n * 100
t = 0
FOR r = 1 TO 12
t = t + f(r) + v(1)
NEXT r
PRINT t
FOR r = 1 TO 12
IF r = 5 THEN v(2) = "x"
IF r = 7 THEN v(2) = 2
t = v(2) * r
NEXT r
PRINT t
FUNCTION g(n)
GLOBAL v
RETURN v(n) + v(n + 1)
PRINT g(3)
y = v(5) + 1
PRINT y
y = m(3, 1) + m(1, 3)
PRINT y
STOP x + t
