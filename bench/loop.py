# The loops of bench_interpreter.cpp, for comparing figures on one machine.
import time

t = time.perf_counter()
total = 0
i = 1
while i <= 3000000:
    total = total + (i * i) % 7
    i += 1
s1 = time.perf_counter() - t
n1 = 2 * 3000000 + 2
print("%-28s %10d statements  %7.3f s  %12.0f statements/s" % ("sum of i*i MOD 7", n1, s1, n1 / s1))
print("  sum = %d" % total)

t = time.perf_counter()
s = ""
i = 1
while i <= 1000000:
    s = s + "x"
    if len(s) >= 100:
        s = ""
    i += 1
s2 = time.perf_counter() - t
n2 = 3 * 1000000 + 2
print("%-28s %10d statements  %7.3f s  %12.0f statements/s" % ("text concatenation", n2, s2, n2 / s2))
print("  length of s = %d" % len(s))
