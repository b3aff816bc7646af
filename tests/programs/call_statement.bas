FUNCTION shout(t$)
PRINT t$ + "!"
RETURN 0
CALL shout("hello")
shout("again")
