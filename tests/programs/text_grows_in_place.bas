s$ = ""
FOR i = 1 TO 20000
s$ = s$ + "x"
NEXT i
t$ = s$ + "y"
n = LEN(s$) + LEN(t$)
