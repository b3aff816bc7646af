IMPORT FUNCTIONS FROM "lib"
PRINT "no package, no import"
