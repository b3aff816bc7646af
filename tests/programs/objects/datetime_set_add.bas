REM A date from Set, read through its properties; Add works on the receiver.
d = DateTime.Set(2021, 3, 4)
PRINT d.Date
PRINT d.Hour
PRINT d.DayOfWeek
PRINT d.Iso8601
PRINT d.Rfc1123
t = DateTime.Set(2021, 3, 4, 12, 30)
PRINT t.HourDecimal
PRINT t.TimeHHmm
PRINT t.Time
j = DateTime.Set(2021, 1, 31)
j.Add(0, 1)
PRINT j.Date
j.Add(0, 0, 1.5)
PRINT j.Iso8601
u = DateTime.Set(2021.9, 3.7, 4.2)
PRINT u.Date
PRINT u.MonthName
PRINT t.Subtract(d)
