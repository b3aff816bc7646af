local s = 0
for i = 1, 3000000 do
  s = s + (i * i) % 7
end
print(string.format("=> %.14g", s))
