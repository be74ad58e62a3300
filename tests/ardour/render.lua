-- ardour7-lua render.lua <session folder> <name> <samples> <export preset uuid> <out folder> <step>
-- One step of the stage, with at most one export, in a host process of its own: Ardour 7.3 aborts
-- now and then in its exporter's teardown, so the process ends right after it has reported.
-- "before": renders "before" at the factory state.
-- "bypassed": renders "bypassed" with the plug-in deactivated (not saved).
-- "output": moves "Output" (host parameter 4) down, saves, renders "output".
-- "change": sets every other product parameter that takes a value, prints all 30 as
-- "value <n> <value>", saves, renders "after".
-- "reopen": prints the 30 values the same way and renders "restored".
-- "region": gives the track the test signal's region (see region.lua) and saves; no export.
-- "saved": prints "value <n> <value> <label>" for the host parameters numbered (from 0) in the
-- comma-separated list after the step, then renders "saved" as the session was saved.
local folder, name, samples, preset, out, step = arg[1], arg[2], tonumber(arg[3]), arg[4], arg[5], arg[6]
AudioEngine:set_backend("None (Dummy)", "", "")
local s = load_session(folder, name)
assert(s, "no session")
local t = s:route_by_name("dut"):to_track()
local proc = t:nth_plugin(0)
assert(not proc:isnil(), "the plug-in is gone")
local pl = proc:to_insert():plugin(0)
assert(pl:parameter_count() >= 30, "fewer than 30 parameters")
local output = 3
assert(pl:parameter_label(output) == "Output", "host parameter 4 is " .. pl:parameter_label(output) .. ", not Output")
assert(pl:parameter_label(29) == "Meter Out", "host parameter 30 is " .. pl:parameter_label(29) .. ", not Meter Out")

-- Ends the process right after it has reported, without any of Ardour's teardown: neither the
-- exporter's and the session's (the Lua state's close), nor its libraries' (exit), which abort now
-- and then with a session still open. The stage takes the line printed here and SIGKILL as the
-- step's end.
local function finish()
  print("ended after reporting")
  io.stdout:flush()
  local stat = io.open("/proc/self/stat")
  local pid = stat:read("n")
  stat:close()
  os.execute("kill -KILL " .. pid)
end

local function render(file)
  local e = s:simple_export()
  assert(e:set_preset(preset), "no export preset")
  e:set_folder(out)
  e:set_name(file)
  e:set_range(0, samples)
  assert(e:check_outputs() and e:run_export(), "the export failed")
  print("rendered " .. file)
  finish()
end

local function save() s:save_state("", false, false, false, false, false) end

-- A point of a parameter's range, as a fraction from its lower end.
local function at(j, fraction)
  local _, d = pl:get_parameter_descriptor(j, ARDOUR.ParameterDescriptor())
  return d[2].lower + (d[2].upper - d[2].lower) * fraction
end

local function print_values()
  for j = 0, 29 do
    print(string.format("value %d %.6f %s", j + 1, ARDOUR.LuaAPI.get_processor_param(proc, j, false),
      pl:parameter_label(j)))
  end
end

if step == "before" then
  render("before")
elseif step == "bypassed" then
  proc:deactivate()
  ARDOUR.LuaAPI.usleep(200000)
  render("bypassed")
elseif step == "output" then
  local _, a = pl:get_parameter_descriptor(output, ARDOUR.ParameterDescriptor())
  print(string.format("range %.6f %.6f default %.6f", a[2].lower, a[2].upper, a[2].normal))
  assert(ARDOUR.LuaAPI.set_processor_param(proc, output, at(output, 0.25)), "Output refused its value")
  ARDOUR.LuaAPI.usleep(200000)
  save()
  render("output")
elseif step == "change" then
  local set = 0
  for j = 0, 29 do
    if j ~= output and ARDOUR.LuaAPI.set_processor_param(proc, j, at(j, 0.3 + 0.015 * j)) then set = set + 1 end
  end
  print(string.format("set %d", set))
  ARDOUR.LuaAPI.usleep(300000)
  print_values()
  save()
  render("after")
elseif step == "reopen" then
  print_values()
  render("restored")
elseif step == "region" then
  dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "region.lua")(t, samples)
  save()
  finish()
elseif step == "saved" then
  for j in string.gmatch(arg[7] or "", "%d+") do
    j = tonumber(j)
    print(string.format("value %d %.9f %s", j, ARDOUR.LuaAPI.get_processor_param(proc, j, false), pl:parameter_label(j)))
  end
  render("saved")
else
  error("no step " .. step)
end
