n = 5000000
m = [[0] for _ in range(n + 1)]
for i in range(1, n + 1):
    m[i][0] = i - int(i / 7) * 7
s = 0
for i in range(1, n + 1):
    s = s + m[i][0]
print("=> %.14g" % s)
