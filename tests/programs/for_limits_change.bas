REM FOR loops whose limit and step are names the body changes, texts or unset
n = 3
FOR i = 1 TO n
PRINT i; " "; n
IF i = 2 THEN n = 5
NEXT i
PRINT i
st = 2
FOR i = 1 TO 9 STEP st
PRINT i
st = st + 1
NEXT i
t$ = "3"
FOR i = 1 TO t$
PRINT "t "; i
NEXT i
FOR i = 3 TO 1 STEP -1
PRINT "down "; i
NEXT i
FOR i = 1 TO 2 STEP 0.5
PRINT "half "; i
NEXT i
FOR i = 1 TO nothing
PRINT "never "; i
NEXT i
PRINT "after "; i
FOR i = 1 TO 3
FOR j = i TO 3
k = k + i * j
NEXT j
NEXT i
PRINT k
FOR i = 1 TO 2 STEP z
PRINT "zero step "; i
NEXT i
STOP i
