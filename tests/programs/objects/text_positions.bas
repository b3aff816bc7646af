REM String.Pos from every start, and a split loop over a text ending in its separator.
PRINT String.Pos("XYZXYZ", "YZ", 1)
PRINT String.Pos("XYZXYZ", "YZ", 3)
PRINT String.Pos("XYZXYZ", "YZ", 0)
PRINT String.Pos("XYZXYZ", "Z", 6)
PRINT String.Pos("XYZXYZ", "YZ", 7)
PRINT String.Pos("XYZXYZ", "YZ", 99)
PRINT String.Pos("XYZXYZ", "", 3)
PRINT String.Pos("XYZXYZ", "", 6)
PRINT String.Pos("XYZXYZ", "", 7)
PRINT String.Pos("", "", 1)
PRINT String.Pos("", "a", 1)
PRINT String.Pos("cafe" + CHR$(769) + " cafe", "cafe", 1)
PRINT String.Pos("Straße", "ß", 1)
s$ = "a,bb,ccc,"
start = 1
n = 0
10 p = String.Pos(s$, ",", start)
IF p = 0 THEN GOTO 20
n = n + 1
PRINT MID(s$, start, p - start)
start = p + 1
GOTO 10
20 PRINT n
long$ = ""
FOR i = 1 TO 3000
long$ = long$ + "ab"
NEXT i
long$ = long$ + "needle" + CHR$(769) + "needle!"
PRINT String.Pos(long$, "needle", 1)
PRINT String.Pos(long$, "needle!", 1)
PRINT String.Pos(long$, "b", 5999)
PRINT String.Pos(long$, "ab", 5999)
STOP n
