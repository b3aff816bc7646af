REM JSON and CSV texts read into lists, and a list written as JSON.
a = String.Parse("json", "[1, ""two"", [3]]")
PRINT a.Count
PRINT a(2)
b = String.Parse("json", "{""name"": ""x"", ""ok"": true, ""MaxCount"": 5}")
PRINT b.name
PRINT b.ok
c = String.Parse("csv", "a,b" + CHR$(10) + "1,x")
PRINT c.Count
row = c(2)
PRINT row.a
PRINT row.b
DIM pair(2)
pair(1) = "n"
pair(2) = 1.5
DIM pairs(1)
pairs(1) = pair
PRINT String.Escape("json", pairs)
PRINT String.Escape("JSON", 1)
