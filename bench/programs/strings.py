s = ""
total = 0
for i in range(1, 1000001):
    s = s + "x"
    if len(s) >= 100:
        total = total + len(s)
        s = ""
print("=> %.14g" % (total + len(s)))
