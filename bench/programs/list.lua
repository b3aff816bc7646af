local l = {}
for i = 1, 100000 do
  l[#l + 1] = i
end
local s = 0
for i = 1, #l do
  s = s + l[i]
end
local sum = 0
for i = 1, #l do sum = sum + l[i] end
print(string.format("=> %.14g", s + sum / #l))
