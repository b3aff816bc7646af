INPUT a$
INPUT n
INPUT m
PRINT a$; " "; n + 1
PRINT m
