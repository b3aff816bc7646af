n = 3000
a = [0] * (n + 1)
x = 12345
for i in range(1, n + 1):
    x = (x * 1103 + 12345) - int((x * 1103 + 12345) / 65536) * 65536
    a[i] = x
for i in range(2, n + 1):
    v = a[i]
    j = i - 1
    while j >= 1 and a[j] > v:
        a[j + 1] = a[j]
        j = j - 1
    a[j + 1] = v
check = 0
for i in range(1, n + 1):
    check = check + a[i] * i
print("=> %.14g" % check)
