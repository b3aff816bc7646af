x = 5
IF x > 3 THEN
PRINT "big"
ELSE
PRINT "small"
END IF
IF x > 10 THEN
PRINT "huge"
ELSE
PRINT "not huge"
END IF
IF x = 5 THEN PRINT "five" ELSE PRINT "other"
