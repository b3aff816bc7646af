REM Builds a text of 100,000 numbers and splits it back at the commas.
s$ = ""
FOR i = 1 TO 100000
s$ = s$ + STR$(i) + ","
NEXT i
count = 0
total = 0
start = 1
10 p = String.Pos(s$, ",", start)
IF p = 0 THEN GOTO 20
total = total + VAL(MID(s$, start, p - start))
count = count + 1
start = p + 1
GOTO 10
20 STOP total + count + LEN(s$)
