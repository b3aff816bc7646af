n = 2000000
flag = [[0] * 1001 for _ in range(2001)]
count = 0
for i in range(2, n + 1):
    r = int((i - 1) / 1000) + 1
    if flag[r][i - (r - 1) * 1000] != 1:
        count = count + 1
        if i * i <= n:
            for j in range(i * i, n + 1, i):
                r = int((j - 1) / 1000) + 1
                flag[r][j - (r - 1) * 1000] = 1
print("=> %.14g" % count)
