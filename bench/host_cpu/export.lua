-- ardour7-lua export.lua <session folder> <samples> <export preset uuid> <out folder>
-- One offline export of a session made by session.lua, in a host process of its own. Prints
-- "thread <id> <name> <ns>" for each of the host's threads: the CPU time it took during the export
-- (from /proc/self/task/*/schedstat, in nanoseconds). Ends right after reporting, without Ardour's
-- teardown, which aborts now and then after an export.
local folder, samples, preset, out = arg[1], tonumber(arg[2]), arg[3], arg[4]
AudioEngine:set_backend("None (Dummy)", "", "")
local s = load_session(folder, "bench")
assert(s, "no session")

local function read_first(path, pattern)
  local file = io.open(path)
  if not file then return nil end
  local text = file:read("l")
  file:close()
  return text and string.match(text, pattern)
end

local pid = tonumber(read_first("/proc/self/stat", "^(%d+)"))
-- Lua has no folder listing, and a child process (io.popen) breaks this host: the threads' ids
-- follow the process's own, so try those.
local function thread_times()
  local times = {}
  for tid = pid, pid + 4000 do
    local task = "/proc/" .. pid .. "/task/" .. tid
    local ns = read_first(task .. "/schedstat", "^(%d+)")
    if ns then times[tid] = { ns = tonumber(ns), name = read_first(task .. "/comm", "^(.-)%s*$") or "?" } end
  end
  return times
end

-- The dummy back end runs the process callback while the transport stops: let the plug-ins
-- settle before the export starts.
ARDOUR.LuaAPI.usleep(500000)
local e = s:simple_export()
assert(e:set_preset(preset), "no export preset")
e:set_folder(out)
e:set_name("render")
e:set_range(0, samples)
local before = thread_times()
assert(e:check_outputs() and e:run_export(), "the export failed")
local after = thread_times()
for tid, t in pairs(after) do
  local start = before[tid] and before[tid].ns or 0
  print(string.format("thread %d %s %d", tid, (string.gsub(t.name, "%s", "_")), t.ns - start))
end
print("ended after reporting")
io.stdout:flush()
os.execute("kill -KILL " .. pid)
