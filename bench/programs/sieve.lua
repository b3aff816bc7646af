local n = 2000000
local flag = {}
for r = 1, 2000 do
  local row = {}
  for c = 1, 1000 do row[c] = 0 end
  flag[r] = row
end
local count = 0
for i = 2, n do
  local r = math.floor((i - 1) / 1000) + 1
  if flag[r][i - (r - 1) * 1000] ~= 1 then
    count = count + 1
    if i * i <= n then
      for j = i * i, n, i do
        r = math.floor((j - 1) / 1000) + 1
        flag[r][j - (r - 1) * 1000] = 1
      end
    end
  end
end
print(string.format("=> %.14g", count))
