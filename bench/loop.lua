-- The loops of bench_interpreter.cpp, for comparing figures on one machine.
local clock = os.clock

local t = clock()
local sum = 0
for i = 1, 3000000 do
  sum = sum + (i * i) % 7
end
local s1 = clock() - t
-- three statements per step, as the interpreter counts them
print(string.format("%-28s %10d statements  %7.3f s  %12.0f statements/s", "sum of i*i MOD 7", 2 * 3000000 + 2, s1, (2 * 3000000 + 2) / s1))
print(string.format("  sum = %d", sum))

t = clock()
local s = ""
for i = 1, 1000000 do
  s = s .. "x"
  if #s >= 100 then s = "" end
end
local s2 = clock() - t
print(string.format("%-28s %10d statements  %7.3f s  %12.0f statements/s", "text concatenation", 3 * 1000000 + 2, s2, (3 * 1000000 + 2) / s2))
print(string.format("  length of s = %d", #s))
