s = 0
for i in range(1, 3000001):
    s = s + (i * i) % 7
print("=> %.14g" % s)
