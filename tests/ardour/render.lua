-- ardour7-lua render.lua <session folder> <name> <samples> <export preset uuid> <out folder> <step>
-- step "change": renders "before", sets "Output gain" to -6 dB, renders "after", saves.
-- step "reopen": prints the parameter's value and renders "restored".
local folder, name, samples, preset, out, step = arg[1], arg[2], tonumber(arg[3]), arg[4], arg[5], arg[6]
AudioEngine:set_backend("None (Dummy)", "", "")
local s = load_session(folder, name)
assert(s, "no session")
local t = s:route_by_name("dut"):to_track()
local proc = t:nth_plugin(0)
assert(not proc:isnil(), "the plug-in is gone")
local pl = proc:to_insert():plugin(0)
local which = -1
for j = 0, pl:parameter_count() - 1 do
  if pl:parameter_label(j) == "Output gain" then which = j end
end
assert(which >= 0, "no parameter Output gain")
local _, a = pl:get_parameter_descriptor(which, ARDOUR.ParameterDescriptor())
print(string.format("range %.6f %.6f default %.6f", a[2].lower, a[2].upper, a[2].normal))

local function render(file)
  local e = s:simple_export()
  assert(e:set_preset(preset), "no export preset")
  e:set_folder(out)
  e:set_name(file)
  e:set_range(0, samples)
  assert(e:check_outputs() and e:run_export(), "the export failed")
  e = nil
  collectgarbage()
end

if step == "change" then
  render("before")
  assert(ARDOUR.LuaAPI.set_processor_param(proc, which, 0.375), "the value was refused")
  ARDOUR.LuaAPI.usleep(200000)
  render("after")
  s:save_state("", false, false, false, false, false)
else
  local value = ARDOUR.LuaAPI.get_processor_param(proc, which, false)
  print(string.format("value %.6f", value))
  render("restored")
end
pl = nil proc = nil t = nil s = nil
collectgarbage() collectgarbage()
close_session()
