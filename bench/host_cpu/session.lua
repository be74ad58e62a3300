-- ardour7-lua session.lua <session folder> <tracks> <samples> <plug-in type: VST3|LXVST|none> <unique id>
--   [<parameter label>=<value> ...]
-- A new headless session of stereo tracks, each with one instance of the plug-in (none: no plug-in,
-- the host's own cost) set to the given values (the plug-in's own units: plain for VST 3, 0..1 for
-- VST 2), and an empty region of the given length per track, whose source files the benchmark then
-- overwrites with its test signal. Prints "set <n>" with the number of values the plug-ins took.
local folder, tracks, samples, kind, id = arg[1], tonumber(arg[2]), tonumber(arg[3]), arg[4], arg[5]
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(48000)
AudioEngine:set_buffer_size(1024)
local s = create_session(folder, "bench", 48000)
assert(s, "no session")
local settings = {}
for i = 6, #arg do
  local label, value = string.match(arg[i], "^(.-)=([-0-9.e]+)$")
  assert(label, "not label=value: " .. arg[i])
  settings[#settings + 1] = { label = label, value = tonumber(value) }
end
local set = 0
for k = 1, tracks do
  local t = s:new_audio_track(2, 2, nil, 1, "track" .. k, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
  if kind ~= "none" then
    local proc = ARDOUR.LuaAPI.new_plugin(s, id, ARDOUR.PluginType[kind], "")
    assert(not proc:isnil(), "the plug-in could not be made")
    assert(t:add_processor_by_index(proc, 0, nil, true) == 0, "the plug-in could not be inserted")
    local pl = proc:to_insert():plugin(0)
    for _, setting in ipairs(settings) do
      local found = false
      for j = 0, pl:parameter_count() - 1 do
        if pl:parameter_label(j) == setting.label then
          found = true
          if ARDOUR.LuaAPI.set_processor_param(proc, j, setting.value) then set = set + 1 end
        end
      end
      assert(found, "no parameter " .. setting.label)
    end
    pl = nil proc = nil
  end
  local r = t:bounce_range(0, samples, ARDOUR.InterThreadInfo(), ARDOUR.LuaAPI.nil_proc(), false, "hcin" .. k)
  r:to_audioregion():set_fade_in_active(false)
  r:to_audioregion():set_fade_out_active(false)
  t:playlist():add_region(r, Temporal.timepos_t(0), 1, false)
  print("sources", r:source(0):name(), r:source(1):name())
  r = nil t = nil
end
print("set " .. set)
ARDOUR.LuaAPI.usleep(300000)
s:save_state("", false, false, false, false, false)
s = nil
collectgarbage() collectgarbage()
close_session()
