n = 300
a = [[0] * (n + 1) for _ in range(n + 1)]
b = [[0] * (n + 1) for _ in range(n + 1)]
c = [[0] * (n + 1) for _ in range(n + 1)]
for i in range(1, n + 1):
    for j in range(1, n + 1):
        a[i][j] = i + j
        b[i][j] = i - j
for i in range(1, n + 1):
    for j in range(1, n + 1):
        s = 0
        for k in range(1, n + 1):
            s = s + a[i][k] * b[k][j]
        c[i][j] = s
print("=> %.14g" % (c[n][n] + c[1][1]))
