S = 0
FOR I = 1 TO 3000000
S = S + Math.Mod(I * I, 7)
NEXT I
STOP S
