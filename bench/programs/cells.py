n = 2000000
a = [0] * (n + 1)
for i in range(1, n + 1):
    a[i] = i * 0.5
for i in range(2, n + 1):
    a[i] = a[i] + a[i - 1]
s = 0
for i in range(1, n + 1, 1000):
    s = s + a[i]
print("=> %.14g" % s)
