CONSOLE "first", 1 + 1
CONSOLE "last"
