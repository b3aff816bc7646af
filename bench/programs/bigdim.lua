local n = 5000000
local m = {}
for i = 1, n do m[i] = {0} end
for i = 1, n do
  m[i][1] = i - math.floor(i / 7) * 7
end
local s = 0
for i = 1, n do
  s = s + m[i][1]
end
print(string.format("=> %.14g", s))
