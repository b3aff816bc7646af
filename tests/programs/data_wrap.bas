DATA 1, 2
READ a, b, c
PRINT a; b; c
