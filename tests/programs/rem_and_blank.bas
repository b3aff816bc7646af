REM a remark

PRINT "after blank"
REM another
