DIM a(3)
a(1) = 10
a[2] = 20
PRINT a(1) + a(2)
DIM m(3, 2)
m(3, 2) = 7
PRINT m(3, 2)
DIM e()
PRINT e.Count
PRINT a.Count
