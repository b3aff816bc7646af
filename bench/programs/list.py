l = []
for i in range(1, 100001):
    l.append(i)
s = 0
for i in range(0, len(l)):
    s = s + l[i]
mean = sum(l) / len(l)
print("=> %.14g" % (s + mean))
