local s = "the quick brown fox jumps over the lazy dog "
local t = ""
for i = 1, 22728 do
  t = t .. s
end
local u = string.upper(t)
local words = 0
local p = string.find(u, "FOX", 1, true)
while p do
  words = words + 1
  p = string.find(u, "FOX", p + 3, true)
end
local letters = 0
for i = 1, #u do
  if string.sub(u, i, i) == "O" then letters = letters + 1 end
end
print(string.format("=> %.14g", #u + words * 1000000 + letters))
