s$ = ""
total = 0
FOR i = 1 TO 1000000
s$ = s$ + "x"
IF LEN(s$) >= 100 THEN
total = total + LEN(s$)
s$ = ""
END IF
NEXT i
STOP total + LEN(s$)
