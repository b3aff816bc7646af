local n = 2000000
local a = {}
for i = 1, n do
  a[i] = i * 0.5
end
for i = 2, n do
  a[i] = a[i] + a[i - 1]
end
local s = 0
for i = 1, n, 1000 do
  s = s + a[i]
end
print(string.format("=> %.14g", s))
