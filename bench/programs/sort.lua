local n = 3000
local a = {}
local x = 12345
for i = 1, n do
  x = (x * 1103 + 12345) - math.floor((x * 1103 + 12345) / 65536) * 65536
  a[i] = x
end
for i = 2, n do
  local v = a[i]
  local j = i - 1
  while j >= 1 and a[j] > v do
    a[j + 1] = a[j]
    j = j - 1
  end
  a[j + 1] = v
end
local check = 0
for i = 1, n do
  check = check + a[i] * i
end
print(string.format("=> %.14g", check))
