x = 4
ASSERT (x = 5)
ASSERT (x = 4)
PRINT "goes on"
