REM Words the lexer reads in place: blanks, tabs, signs, keywords beside names
LET a=3 -2
b = 3-2 + a -1
c	=	a*b ** 2 ** 0.5 × 2
PRINT a; " "; b; " "; c
d$ = "say ""hi"" &QUOT;x&QUOT;"
PRINT d$, LEN d$
PRINT CHR$ 65 + STR$ -1.5E+03
e = 0x1F + -.5 + 2²
PRINT e
IF a <> b AND NOT a >= 2 OR b <= 1 THEN PRINT "yes" ELSE PRINT "no"
PRINT (a + (b * (c - 1))) / 4 , √16 + √ 9
ANDY = 4
ORx=5
LETTER = ANDY + ORx
PRINT LETTER, ANDY AND ORx
DIM lst()
lst.Add(7)
PRINT lst.Count + lst.Max -lst.Min
PRINT "trailing blanks"   
f = 1 + ↵
2 + ↵
   3
PRINT f
10 PRINT "label"  	
🚩 PRINT "flag"
g = 5 − 2 – 1 ⋅ 2
PRINT g 🚩
  20   REM labelled remark
STOP a - -b
