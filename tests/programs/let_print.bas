LET a = 2
b = a * 3
PRINT "a="; a
PRINT "b=", b
PRINT a; b;
PRINT "!"
c$ = "x" + "y"
PRINT c$
