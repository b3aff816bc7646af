local s = ""
for i = 1, 100000 do
  s = s .. tostring(i) .. ","
end
local count, total, start = 0, 0, 1
while true do
  local p = string.find(s, ",", start, true)
  if not p then break end
  total = total + tonumber(string.sub(s, start, p - 1))
  count = count + 1
  start = p + 1
end
print(string.format("=> %.14g", total + count + #s))
