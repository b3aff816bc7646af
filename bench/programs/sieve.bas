REM The primes up to 2,000,000 by the sieve of Eratosthenes, over a
REM 2000 x 1000 DIM array (2,000,000 cells, which start unset).
N = 2000000
DIM flag(2000, 1000)
count = 0
FOR i = 2 TO N
r = INT((i - 1) / 1000) + 1
IF flag(r, i - (r - 1) * 1000) <> 1 THEN
count = count + 1
IF i * i <= N THEN
FOR j = i * i TO N STEP i
r = INT((j - 1) / 1000) + 1
flag(r, j - (r - 1) * 1000) = 1
NEXT j
END IF
END IF
NEXT i
STOP count
