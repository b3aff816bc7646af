s = ""
for i in range(1, 100001):
    s = s + str(i) + ","
count = 0
total = 0
start = 0
while True:
    p = s.find(",", start)
    if p < 0:
        break
    total = total + float(s[start:p])
    count = count + 1
    start = p + 1
print("=> %.14g" % (total + count + len(s)))
