local s = ""
local total = 0
for i = 1, 1000000 do
  s = s .. "x"
  if #s >= 100 then
    total = total + #s
    s = ""
  end
end
print(string.format("=> %.14g", total + #s))
