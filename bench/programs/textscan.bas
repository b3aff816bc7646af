REM Scans a 1,000,000-character text: upper case, then counts a word and a letter.
s$ = "the quick brown fox jumps over the lazy dog "
t$ = ""
FOR i = 1 TO 22728
t$ = t$ + s$
NEXT i
u$ = String.ToUpper(t$)
words = 0
p = String.Pos(u$, "FOX", 1)
10 IF p = 0 THEN GOTO 20
words = words + 1
p = String.Pos(u$, "FOX", p + 3)
GOTO 10
20 letters = 0
FOR i = 1 TO LEN(u$)
IF MID(u$, i, 1) = "O" THEN letters = letters + 1
NEXT i
STOP LEN(u$) + words * 1000000 + letters
