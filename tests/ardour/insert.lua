-- ardour7-lua insert.lua <session folder> <name> <samples> <plug-in type: VST3|LXVST> <unique id>
-- A new headless session with one stereo track, the plug-in on it and an empty region of the
-- given length, whose source files the stage then overwrites with its test signal; it prints the
-- plug-in's generic controls.
local folder, name, samples, kind, id = arg[1], arg[2], tonumber(arg[3]), arg[4], arg[5]
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(48000)
AudioEngine:set_buffer_size(1024)
local s = create_session(folder, name, 48000)
assert(s, "no session")
local t = s:new_audio_track(2, 2, nil, 1, "dut", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local found = false
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.unique_id == id then
    found = true
    print("listed", p.name, p.creator, p.unique_id)
  end
end
assert(found, "the plug-in is not listed")
local proc = ARDOUR.LuaAPI.new_plugin(s, id, ARDOUR.PluginType[kind], "")
assert(not proc:isnil(), "the plug-in could not be made")
assert(t:add_processor_by_index(proc, 0, nil, true) == 0, "the plug-in could not be inserted")
local pi = proc:to_insert()
print("streams", pi:input_streams():n_audio(), pi:output_streams():n_audio(), pi:get_count())
-- The generic controls of the new instance: "control <n> <value> <registered default> <label>"
-- for each, once the plug-in's timer has had a few ticks to tell the host of its values.
ARDOUR.LuaAPI.usleep(500000)
local pl = pi:plugin(0)
for j = 0, pl:parameter_count() - 1 do
  if pl:parameter_is_control(j) and pl:parameter_is_input(j) then
    local _, d = pl:get_parameter_descriptor(j, ARDOUR.ParameterDescriptor())
    print(string.format("control %d %.6f %.6f %s", j, ARDOUR.LuaAPI.get_processor_param(proc, j, false),
      d[2].normal, pl:parameter_label(j)))
  end
end
pl = nil
dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "region.lua")(t, samples)
s:save_state("", false, false, false, false, false)
pi = nil proc = nil t = nil s = nil
collectgarbage() collectgarbage()
close_session()
