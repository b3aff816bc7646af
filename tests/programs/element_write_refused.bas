REM Writes an array refuses say so, and the run goes on
DIM a(3)
a(0/0) = 5
a(10) = 6
a(2) = 7
DIM m(2, 2)
m(1, 0) = 1
x = 4
x(1) = 2
PRINT a(0/0)
PRINT a
STOP a(2)
