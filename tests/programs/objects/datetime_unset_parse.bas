REM An object never set answers its error; Parse reads the forms it knows.
PRINT DateTime.Year
PRINT DateTime.Methods
p = DateTime.Parse("  2021-03-04T12:30:00Z  ")
PRINT p.Iso8601
q = DateTime.Parse("Thu, 04 Mar 2021 12:30:00 GMT")
PRINT q.Subtract(p)
r = DateTime.Parse("2021-03-04 12:30:00.25 +02:00")
PRINT r.Iso8601
PRINT DateTime.Parse("x")
PRINT p.Subtract(5)
