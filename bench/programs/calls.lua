local function f(a, b, c, d)
  return a + b * c - d
end
local function tak(x, y, z)
  if y >= x then return z end
  return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
end
local s = 0
for i = 1, 1000000 do
  s = s + f(i, 2, 3, 4)
end
print(string.format("=> %.14g", s + tak(18, 12, 6)))
