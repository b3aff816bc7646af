x = Math.Sqrt(-1)
IF x THEN PRINT "NaN counts as true"
IF 0 THEN PRINT "zero is false" ELSE PRINT "zero is false indeed"
