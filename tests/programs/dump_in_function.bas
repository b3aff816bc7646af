outer = 1
FUNCTION show(p)
inner = p * 2
DUMP
RETURN 0
CALL show(21)
