p$ = "C:" + CHR$(92) + "new" + CHR$(92) + "report"
PRINT p$
PRINT "A\nB"
q$ = "x" + CHR$(92) + "r" + "y"
PRINT q$; " "; LEN(q$)
PRINT LEN("a\nb")
