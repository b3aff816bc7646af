REM The System object's texts; a period below 20 ms stops the run with its message.
PRINT System.Methods
PRINT System.Errors
PRINT System.Nothing
System.SetInterval("Tick", 19, 1)
PRINT "after"
