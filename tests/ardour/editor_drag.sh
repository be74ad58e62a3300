# tests/ardour/editor_drag.sh, sourced by host_stage.sh (it uses the stage's run, fail, level_db,
# work, tools, repository and the rate and samples): the editor in Ardour's own GUI, through one
# adapter, VST 3 or VST 2.4 (stage_editor_drag vst3|vst2 <plug-in>).
# The shared open-editor tool opens Kelvory's editor in Ardour under Xvfb, with silence at the
# track's input so that nothing on the screen moves but what the pointer does. The editor must
# open with its graph. A double click on an empty place of the graph adds a band there; the session
# is saved ("before"); the band's node is dragged down in steps and the session saved again
# ("after"). Each session is then given a region with a quiet tone at the band's frequency and
# rendered headless: the tone's level differs between the two renders by the change of the band's
# gain row (the only row the drag changes), within 0.1 dB. Screenshots of the editor before and
# after the drag are kept in the build folder's host-stage/, named for the format.
# The headless renders find the plug-in the way the stage's own sessions of that format do, so a
# format's pass runs after that format's stage.

# The editor at 100 % with its graph shown (its graph collapsed, it is 508 high); the definition
# places the controls in the skin's pixels, twice the editor's at 100 %.
editor_size=900x780
skin_scale=2
# Where the band is added, as fractions of the graph's width and height from its top left corner,
# where the factory state has no node: about 6.8 kHz and +10 dB; the drag moves it down by this
# fraction of the graph's height, to about -7.5 dB, in steps of about 12 pixels.
add_at_x=0.8
add_at_y=0.3
drag_by=0.3
drag_steps=6

# X <command...>: an X client call, bounded.
X() { timeout 10 "$@"; }

# capture <file>: the editor's window.
capture() { X import -window "$editor_window" "$1"; }

# box <file> <x> <y> <out>: the 9 × 9 pixels around x,y of a capture.
box() { convert "$1" -crop 9x9+$(($2 - 4))+$(($3 - 4)) +repage "$4"; }

# distance <a> <b>: the root mean square difference of two images, from 0 (equal) to 1.
distance() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'; }

# until_shown <seconds> <what> <test...>: captures the editor until the test of the capture
# ("$shot") passes, and until it is what the capture before showed (the editor has painted
# everything it was sent), or fails after the seconds.
until_shown() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit)) previous="$gui/previous.png"
  rm -f "$previous"
  while ((SECONDS < end)); do
    capture "$shot" || fail "$format_name editor: no capture of the editor window"
    if "$@" && [[ -f "$previous" ]] && [[ $(distance "$shot" "$previous") == 0 ]]; then return 0; fi
    cp "$shot" "$previous"
  done
  cp "$shot" "$shots-timeout.png"
  fail "$format_name editor: $what not shown within $limit s (last capture kept as $shots-timeout.png)"
}

# The tests for until_shown, on "$shot". A node covers a box: the box of an empty place differs
# from a node's by about 0.4, and a node 6 pixels off (half a step of the drag) by 0.12.
graph_painted() {
  # (The place where the band is added, as it looks without a band.)
  box "$shot" "$add_x" "$add_y" "$gui/box.png"
  # The graph's grid and curves are painted: a blank window is one colour.
  [[ $(convert "$shot" -crop "${graph_w}x${graph_h}+${graph_x}+${graph_y}" +repage -format '%[fx:standard_deviation]' info:) != 0 ]]
}
changed_at() {
  box "$shot" "$1" "$2" "$gui/box.png"
  awk -v d="$(distance "$gui/box.png" "$3")" 'BEGIN { exit !(d > 0.05) }'
}
node_at() {
  box "$shot" "$1" "$2" "$gui/box.png"
  awk -v d="$(distance "$gui/box.png" "$gui/node.png")" 'BEGIN { exit !(d < 0.05) }'
}

# save_gui_session: Ctrl+S to Ardour's main window, until the session file is replaced and the
# window's title no longer marks it as changed.
save_gui_session() {
  local file="$session/$session_name.ardour" before main
  before=$(stat -c '%i %y %s' "$file")
  main=$(X xdotool search --onlyvisible --name "$session_name - Ardour" | head -n 1)
  [[ -n "$main" ]] || fail "$format_name editor: Ardour's main window is gone"
  local main_x main_y main_w main_h
  read -r main_x main_y main_w main_h < <(X xdotool getwindowgeometry --shell "$main" |
    awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }')
  # twm gives the keyboard to the window under the pointer: a corner of the main window that the
  # editor does not cover.
  local x=$((main_x + main_w - 40)) y=$((main_y + main_h - 40))
  ((x >= editor_x + editor_w || y >= editor_y + editor_h)) || fail "$format_name editor: the editor covers Ardour's main window"
  X xdotool mousemove "$x" "$y"
  X xdotool windowfocus --sync "$main" || fail "$format_name editor: Ardour's main window takes no focus"
  X xdotool key ctrl+s
  local end=$((SECONDS + 30))
  while ((SECONDS < end)); do
    if [[ $(stat -c '%i %y %s' "$file") != "$before" ]] && tail -n 1 "$file" | grep -q '</Session>' &&
      X xdotool search --onlyvisible --name "^$session_name - Ardour" >/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  fail "$format_name editor: Ctrl+S did not save the session within 30 s"
}

# rows_of <session file>: "<parameter number>\t<value>\t<name>" for each of the plug-in's controls
# as its host saved them, the names without spaces: the VST 2.4 adapter joins the words of a name
# longer than its host's 24 characters ("Gain4(Pellary1-EQ4)").
rows_of() {
  sed -n 's/.*<Controllable name="\([^"]*\)" id="[0-9]*" flags="[^"]*" value="\([^"]*\)" parameter="\([0-9]*\)".*/\3\t\2\t\1/p' "$1" |
    awk -F '\t' -v OFS='\t' '{ gsub(/ /, "", $3); print }'
}

# changed_rows <session file> <session file>: "<parameter number>\t<first value>\t<second value>\t<name>"
# for each row the two hold differently.
changed_rows() {
  awk -F '\t' 'NR == FNR { value[$1] = $2; next } ($1 in value) && value[$1] != $2 { print $1 "\t" value[$1] "\t" $2 "\t" $3 }' \
    <(rows_of "$1") <(rows_of "$2")
}

# band_row <session file> <kind>: "<parameter number>\t<value>" of the band's row of that kind.
band_row() { rows_of "$1" | awk -F '\t' -v name="$2$band" '$3 == name { print $1 "\t" $2 }'; }

# render_session <session folder> <label>: the session as saved, given the region with the tone,
# rendered headless to out-<label>/saved.wav; the reloaded plug-in's values of the band's rows go
# to <label>-values.txt.
render_session() {
  local folder=$1 label=$2
  # The tool makes the track listen to its input; the render plays the region.
  sed -i 's|\(<Controllable name="monitor" [^>]*\) value="[0-9]*"|\1 value="0"|' "$folder/$session_name.ardour"
  run "$gui/$label-region.log" ardour7-lua "$here/render.lua" "$folder" "$session_name" "$samples" "$preset" "$gui/out-$label" region
  local sources="$folder/interchange/$session_name/audiofiles"
  cp "$gui/tone.wav" "$sources/hcin%L.wav"
  cp "$gui/tone.wav" "$sources/hcin%R.wav"
  run "$gui/$label-saved.log" ardour7-lua "$here/render.lua" "$folder" "$session_name" "$samples" "$preset" \
    "$gui/out-$label" saved "$band_rows"
  grep '^value ' "$gui/$label-saved.log" >"$gui/$label-values.txt" || true
  # The plug-in reloaded holds what its host saved.
  awk -F '\t' 'NR == FNR { saved[$1] = $2; next } { split($0, f, " "); d = f[3] - saved[f[2]]; if (d < 0) d = -d
      if (!(f[2] in saved) || d > 1e-6) { print "row " f[2] " saved " saved[f[2]] ", reloaded " f[3] > "/dev/stderr"; bad = 1 }
      n++ }
    END { exit bad || n != 4 }' <(rows_of "$folder/$session_name.ardour") "$gui/$label-values.txt" ||
    fail "$format_name editor: the plug-in reloaded $label the drag does not hold the rows its host saved"
}

# open_editor: the editor in Ardour's GUI, opened with its graph; its window's place and the
# graph's, from the definition's layout.
open_editor() {
  local driver="$tools/ardour-gui/open-editor.sh"
  [[ -x "$driver" ]] || fail "no $driver"
  # The tool's working folders and its state file stay in the stage's folder.
  export ARDOUR_GUI_STATE="$gui/state" ARDOUR_GUI_SIGNAL=Silence
  # A start that fails keeps its screen for whoever reads the log.
  local opened failed
  rm -rf "$session"
  mkdir -p "$gui/tmp"
  opened=$(TMPDIR="$gui/tmp" "$driver" --format "$format" --plugin "$plugin_file" --keep --session "$session" 2>"$gui/open.log") || {
    cat "$gui/open.log"
    failed=$(find "$gui/tmp" -name timeout.png | head -n 1)
    [[ -z "$failed" ]] || cp "$failed" "$shots-start-failed.png"
    fail "$format_name editor: the tool did not open Kelvory's editor in Ardour"
  }
  gui_driver=$driver
  local environment
  environment=$(grep '^DISPLAY=' <<<"$opened" | cut -d' ' -f1-2)
  [[ -n "$environment" ]] || { echo "$opened"; fail "$format_name editor: the tool printed no display"; }
  eval "export $environment"
  local geometry plugin
  read -r _ editor_window geometry <<<"$(grep '^editor-window:' <<<"$opened")"
  read -r _ _ plugin <<<"$(grep '^plugin-window:' <<<"$opened")"
  [[ -n "$plugin" ]] || { echo "$opened"; fail "$format_name editor: Kelvory's editor has no window of its own in Ardour's"; }
  IFS='x+' read -r editor_w editor_h editor_x editor_y <<<"$geometry"
  local plugin_size=${plugin%%+*} plugin_x plugin_y
  IFS='+' read -r _ plugin_x plugin_y <<<"$plugin"
  [[ "$plugin_size" == "$editor_size" ]] ||
    fail "$format_name editor: Kelvory's editor opened at $plugin_size, not $editor_size with its graph shown"
  local item
  item=$(grep -o '<control [^>]*type="bandview"[^>]*>' "$repository/product/definition/plugin.xml" | head -n 1)
  [[ "$item" =~ pos=\"([0-9]+),([0-9]+)\"\ size=\"([0-9]+),([0-9]+)\" ]] || fail "$format_name editor: no graph in the definition"
  graph_x=$((plugin_x - editor_x + BASH_REMATCH[1] / skin_scale))
  graph_y=$((plugin_y - editor_y + BASH_REMATCH[2] / skin_scale))
  graph_w=$((BASH_REMATCH[3] / skin_scale))
  graph_h=$((BASH_REMATCH[4] / skin_scale))
  add_x=$(awk -v a="$graph_x" -v w="$graph_w" -v f="$add_at_x" 'BEGIN { printf "%d", a + w * f }')
  add_y=$(awk -v a="$graph_y" -v h="$graph_h" -v f="$add_at_y" 'BEGIN { printf "%d", a + h * f }')
  drop_y=$(awk -v a="$add_y" -v h="$graph_h" -v f="$drag_by" 'BEGIN { printf "%d", a + h * f }')
  until_shown 30 "the graph" graph_painted
}

# add_band: a double click on the graph's empty place adds a band there, a peak and the only band
# whose rows change; the session is saved and copied as "before". Sets band (the names' ending), band_number, band_rows, the
# gain row and the tone at the band's frequency.
add_band() {
  cp "$gui/box.png" "$gui/empty.png"
  # The rows as the GUI holds them (the session the tool built headless holds the registered
  # defaults of the rows the plug-in had not told its host of).
  save_gui_session
  cp "$session/$session_name.ardour" "$gui/start.ardour"
  # Screen coordinates are the window's: the tool places the editor at the screen's corner.
  X xdotool mousemove $((editor_x + add_x)) $((editor_y + add_y)) click --repeat 2 --delay 80 1
  until_shown 20 "a band added by a double click" changed_at "$add_x" "$add_y" "$gui/empty.png"
  box "$shot" "$add_x" "$add_y" "$gui/node.png"
  cp "$shot" "$shots-before-drag.png"
  save_gui_session
  cp -a "$session" "$gui/before"
  local before="$gui/before/$session_name.ardour" changed
  changed=$(changed_rows "$gui/start.ardour" "$before")
  local switched=$'\t0\t1\tEnable(([0-9]+)[(][^)]*[)])'
  [[ $(grep -c $'\tEnable[0-9]' <<<"$changed") -eq 1 && "$changed" =~ $switched ]] ||
    { echo "$changed"; fail "$format_name editor: the double click did not switch one band on"; }
  band=${BASH_REMATCH[1]}
  band_number=${BASH_REMATCH[2]}
  awk -F '\t' -v band="$band" 'substr($4, length($4) - length(band) + 1) != band { exit 1 }' <<<"$changed" ||
    { echo "$changed"; fail "$format_name editor: the double click changed rows of other bands than $band_number"; }
  local enable frequency type
  enable=$(band_row "$before" Enable)
  frequency=$(band_row "$before" Frequency)
  gain=$(band_row "$before" Gain)
  type=$(band_row "$before" Type)
  # The first type, a peak, changes a tone at its frequency by its gain.
  [[ "${type#*$'\t'}" == 0 ]] || fail "$format_name editor: the band the double click added ($band_number) is of type ${type#*$'\t'}, not a peak"
  band_rows="${enable%%$'\t'*},${frequency%%$'\t'*},${gain%%$'\t'*},${type%%$'\t'*}"
  # The frequency row's range: log10 of the frequency from log10(20 Hz) to log10(20 kHz).
  hertz=$(awk -v n="${frequency#*$'\t'}" 'BEGIN { printf "%.4f", 10 ^ (1.3010299956639813 + 3 * n) }')
  sox -n -r "$rate" -e floating-point -b 32 -c 1 "$gui/tone.wav" synth $((samples / rate)) sine "$hertz" vol -40dB
}

# drag_band: the band's node dragged down with the pointer in steps; the session saved and Ardour
# stopped. Sets expected, the gain change the band's row says.
drag_band() {
  local moves=() i
  for ((i = 1; i <= drag_steps; ++i)); do
    moves+=(mousemove $((editor_x + add_x)) $((editor_y + add_y + (drop_y - add_y) * i / drag_steps)))
  done
  X xdotool mousemove $((editor_x + add_x)) $((editor_y + add_y)) mousedown 1 "${moves[@]}" mouseup 1
  # Each step tells the host before the editor paints it: the node where the pointer let go is the
  # band as the host holds it.
  until_shown 20 "the dragged node" node_at "$add_x" "$drop_y"
  cp "$shot" "$shots-after-drag.png"
  save_gui_session
  "$gui_driver" --stop 2>>"$gui/open.log" || fail "$format_name editor: the tool did not stop Ardour"
  gui_driver=
  unset DISPLAY XAUTHORITY
  local changed
  changed=$(changed_rows "$gui/before/$session_name.ardour" "$session/$session_name.ardour")
  local moved="^${gain%%$'\t'*}"$'\t([0-9.e-]+)\t([0-9.e-]+)\t'
  [[ $(wc -l <<<"$changed") -eq 1 && "$changed" =~ $moved && "${changed##*$'\t'}" == "Gain$band" ]] ||
    { echo "$changed"; fail "$format_name editor: the drag changed other rows than the gain of $band_number"; }
  # The gain row's range: -24 to +24 dB.
  expected=$(awk -v a="${BASH_REMATCH[1]}" -v b="${BASH_REMATCH[2]}" 'BEGIN { printf "%.3f", 48 * (b - a) }')
  awk -v e="$expected" 'BEGIN { exit !(e < -6) }' || fail "$format_name editor: the drag moved the gain of $band_number by $expected dB"
}

# stage_editor_drag <vst3|vst2> <plug-in>: the pass through one adapter, with the plug-in's bundle
# (VST 3) or library (VST 2.4) as the stage's own sessions of that format find it.
stage_editor_drag() {
  format=$1
  plugin_file=$2
  case "$format" in
    vst3) format_name="VST 3" ;;
    vst2) format_name="VST 2.4" ;;
    *) fail "no editor pass for the format $format" ;;
  esac
  local start=$SECONDS
  gui="$work/editor-$format"
  kept="$build/host-stage"
  shots="$kept/editor-$format"
  session_name=drag
  session="$gui/$session_name"
  shot="$gui/shot.png"
  mkdir -p "$kept" "$gui"
  rm -f "$shots"-*.png
  open_editor
  add_band
  # The session before the drag renders while the drag runs.
  render_session "$gui/before" before &
  before_lane=$!
  drag_band
  render_session "$session" after
  wait "$before_lane" || fail "$format_name editor: the session before the drag did not render"
  before_lane=
  local level_before level_after measured
  level_before=$(level_db "$gui/out-before/saved.wav")
  level_after=$(level_db "$gui/out-after/saved.wav")
  awk -v a="$level_before" -v b="$level_after" 'BEGIN { exit !(a != "-inf" && b != "-inf" && a > -80 && b > -80) }' ||
    fail "$format_name editor: a render is silent ($level_before dB before the drag, $level_after dB after)"
  measured=$(awk -v a="$level_before" -v b="$level_after" 'BEGIN { printf "%.3f", b - a }')
  echo "host stage: $format_name in Ardour's GUI: a double click added band $band_number at $hertz Hz and a drag of its node moved its gain by $expected dB; the tone's level moved by $measured dB ($level_before to $level_after dB); screenshots $shots-*.png ($((SECONDS - start)) s)"
  awk -v m="$measured" -v e="$expected" 'BEGIN { d = m - e; if (d < 0) d = -d; exit !(d <= 0.1) }' ||
    fail "$format_name editor: the tone's level moved by $measured dB, the band's gain by $expected dB"
}

# end_editor_stage: when the stage fails on the way, ends what the tool left running and waits for
# the render that runs beside the drag.
end_editor_stage() {
  if [[ -n "${gui_driver:-}" ]]; then
    "$gui_driver" --stop >/dev/null 2>&1 || true
    gui_driver=
  fi
  if [[ -n "${before_lane:-}" ]]; then
    wait "$before_lane" 2>/dev/null || true
    before_lane=
  fi
}
