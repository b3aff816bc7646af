b = 2
a = "one"
DUMP
