x(2) = 5
PRINT "goes on"
