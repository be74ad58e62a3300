-- The test signal's region, for insert.lua and render.lua (through dofile): a region of the given
-- length at the track's start on two new source files, "hcin%L" and "hcin%R", bounced from the
-- empty playlist (so silent), which the stage then overwrites with its test signal.
return function(track, samples)
  local r = track:bounce_range(0, samples, ARDOUR.InterThreadInfo(), ARDOUR.LuaAPI.nil_proc(), false, "hcin")
  r:to_audioregion():set_fade_in_active(false)
  r:to_audioregion():set_fade_out_active(false)
  track:playlist():add_region(r, Temporal.timepos_t(0), 1, false)
  print("sources", r:source(0):name(), r:source(1):name())
end
