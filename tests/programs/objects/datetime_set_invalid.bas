REM Set with too few parts names month 0: the run stops there.
PRINT "before"
d = DateTime.Set(2021)
PRINT "not reached"
