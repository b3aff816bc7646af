REM Math's constants and the String object's conversions.
PRINT Math.PI
PRINT Math.E
PRINT Math.Infinity = Math.PositiveInfinity
PRINT Math.NegativeInfinity = -Math.Infinity
PRINT Math.Methods
PRINT String.Escape("color", 300, -5, 127.9)
PRINT String.Escape("color", Math.NaN, 16, 1)
PRINT String.Escape("json", "say ""hi""")
PRINT String.Escape("csv", "a,b")
PRINT String.ToUpper("abc")
PRINT String.ToLower("ÄBC")
PRINT String.Pos("hello", "l", 1)
PRINT String.Replace("hello", "J", 1)
PRINT String.Methods
PRINT String.Nothing()
