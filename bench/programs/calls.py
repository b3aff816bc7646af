import sys
sys.setrecursionlimit(10000)
def f(a, b, c, d):
    return a + b * c - d
def tak(x, y, z):
    if y >= x:
        return z
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
s = 0
for i in range(1, 1000001):
    s = s + f(i, 2, 3, 4)
print("=> %.14g" % (s + tak(18, 12, 6)))
