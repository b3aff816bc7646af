s = "the quick brown fox jumps over the lazy dog "
t = ""
for i in range(22728):
    t = t + s
u = t.upper()
words = 0
p = u.find("FOX")
while p >= 0:
    words = words + 1
    p = u.find("FOX", p + 3)
letters = 0
for i in range(len(u)):
    if u[i] == "O":
        letters = letters + 1
print("=> %.14g" % (len(u) + words * 1000000 + letters))
