REM Searching the installed city table, in either case.
found = Data.GetLocations("paris")
PRINT found.Count
FOR i = 1 TO found.Count
  c = found(i)
  PRINT c.FullName
  PRINT c.Country
  PRINT c.Population
NEXT i
upper = Data.GetLocations("PARIS")
PRINT upper.Count
york = Data.GetLocations("York")
FOR i = 1 TO york.Count
  y = york(i)
  PRINT y.FullName
NEXT i
none = Data.GetLocations("no such city anywhere")
PRINT none.Count
PRINT Data.Methods
PRINT Data.ToString()
END
