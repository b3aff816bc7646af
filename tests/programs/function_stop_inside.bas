FUNCTION h(x)
STOP x * 10
RETURN 0
PRINT h(4)
PRINT "main goes on"
