#!/usr/bin/env bash
# tests/ardour/host_stage.sh <release build folder>
# The plug-in in a real host, in both formats: Ardour's VST 3 and VST 2 scanners must find Kelvory
# by Tessvane with its class id and its unique id, and for each format a headless Ardour session
# must insert it on a stereo track and render a test signal through the product's chain (not the
# signal itself, which the bypassed plug-in gives), follow a change of "Output", save, reopen and
# come back with all 30 product parameters.
# Ardour runs with its own fresh configuration, cache and plug-in folders, so only the bundle made
# here is visible.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
library="$build/library/Kelvory.so"
[[ -f "$library" ]] || { echo "host stage: no $library"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvory-host-stage.XXXXXX")
trap '[[ -n "${KELVORY_KEEP_HOST_STAGE:-}" ]] || rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/ardour7/export" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
cp "$here/float-export.preset" "$XDG_CONFIG_HOME/ardour7/export/"
preset=6b1f2a4e-9d3c-4c1e-8a57-3f0e2d9c7b11
rate=48000
samples=96000
# The class id "nvsTpaorKvLyKvLy" as Ardour writes it.
uid=$(printf 'nvsTpaorKvLyKvLy' | od -An -tx1 | tr -d ' \n' | tr 'a-f' 'A-F')
ardour_libraries=/usr/lib/ardour7

fail() {
  echo "host stage: $*"
  exit 1
}

# Ardour 7.3 aborts in its own export code now and then when a plug-in has more inputs than its
# track (the side chain here), whatever the plug-in: one run in three on a loaded two-core
# machine, at times several in a row. So a run killed by a signal (or hung) is run again, up to
# nine times more, from the session as it was before the first try.
attempts=10

# run <log> <session folder or ""> <command...>: bounded, and again when the host crashed. A
# session folder that is not there yet is removed again before a rerun.
run() {
  local log=$1 session=$2
  shift 2
  if [[ -n "$session" ]]; then
    rm -rf "$session.before"
    if [[ -e "$session" ]]; then cp -a "$session" "$session.before"; else mkdir "$session.before"; fi
  fi
  local status attempt
  for ((attempt = 1; attempt <= attempts; ++attempt)); do
    status=0
    timeout -k 5 120 "$@" >"$log" 2>&1 || status=$?
    ((status >= 128 || status == 124)) || break
    echo "host stage: $(basename "$log" .log) ended with status $status (try $attempt of $attempts)"
    if [[ -n "$session" ]]; then
      rm -rf "$session"
      [[ -z "$(ls -A "$session.before")" ]] || cp -a "$session.before" "$session"
    fi
  done
  if ((status != 0)); then
    cat "$log"
    fail "$(basename "$log" .log) failed with status $status"
  fi
}

# The RMS level in dB of a - factor * b (or of a alone), over the samples from 0.25 s on.
difference_db() {
  local a=$1 factor=$2 b=$3
  sox -m -v 1 "$a" -v "-$factor" "$b" -n trim 0.25 stats 2>&1 | awk '/^RMS lev dB/ {print $4}'
}
level_db() { sox "$1" -n trim 0.25 stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }
# True when the level is -inf or below the limit.
below() { awk -v x="$1" -v limit="$2" 'BEGIN { exit !(x == "-inf" || x + 0 < limit) }'; }

sox -n -r "$rate" -e floating-point -b 32 -c 2 "$work/in.wav" synth 2 sine 440 sine 1000 vol -12dB

stage_vst3() {
  local bundle="$work/vst3/Kelvory.vst3"
  mkdir -p "$bundle/Contents/x86_64-linux"
  cp "$library" "$bundle/Contents/x86_64-linux/Kelvory.so"
  # Ardour trusts a cache entry only when the plug-in is older than it, to the second.
  touch -d '-5 seconds' "$bundle/Contents/x86_64-linux/Kelvory.so"
  export VST3_PATH="$work/vst3"
  run "$work/vst3-scan.log" "" env LD_LIBRARY_PATH=$ardour_libraries $ardour_libraries/ardour-vst3-scanner -f -v "$bundle"
  grep -q "Found Plugin: Kelvory" "$work/vst3-scan.log" || { cat "$work/vst3-scan.log"; fail "the VST 3 scanner did not find Kelvory"; }
  grep -q "uid=\"$uid\" name=\"Kelvory\" vendor=\"Tessvane\"" "$work/vst3-scan.log" ||
    { cat "$work/vst3-scan.log"; fail "the VST 3 scanner did not see Kelvory by Tessvane with its class id"; }
  echo "host stage: Ardour's VST 3 scanner found Kelvory by Tessvane, class $uid"
  check_session VST3 "$uid" vst3
}

# check_session <Ardour plug-in type> <unique id> <name>: the three runs of one format.
check_session() {
  local kind=$1 id=$2 name=$3
  local folder="$work/session-$name" out="$work/out-$name"
  run "$work/$name-insert.log" "$folder" ardour7-lua "$here/insert.lua" "$folder" kelvory "$samples" "$kind" "$id"
  grep -qx "streams 2 2 1" "$work/$name-insert.log" || { cat "$work/$name-insert.log"; fail "$kind: not a stereo insert"; }
  # The region plays the test signal: its two source files take the two channels.
  local sources="$folder/interchange/session-$name/audiofiles"
  sox "$work/in.wav" -e floating-point -b 32 "$sources/hcin%L.wav" remix 1
  sox "$work/in.wav" -e floating-point -b 32 "$sources/hcin%R.wav" remix 2
  run "$work/$name-change.log" "$folder" ardour7-lua "$here/render.lua" "$folder" kelvory "$samples" "$preset" "$out" change
  local bypassed chain before output
  bypassed=$(difference_db "$out/bypassed.wav" 1 "$work/in.wav")
  below "$bypassed" -100 || fail "$kind: the bypassed plug-in does not pass the signal ($bypassed dB off)"
  chain=$(difference_db "$out/before.wav" 1 "$out/bypassed.wav")
  below "$chain" -60 && fail "$kind: the render at the factory state is the bypassed one ($chain dB apart)"
  before=$(level_db "$out/before.wav")
  output=$(level_db "$out/output.wav")
  awk -v a="$before" -v b="$output" 'BEGIN { exit !(b + 1 < a) }' ||
    fail "$kind: lowering Output did not lower the level ($before dB before, $output dB after)"
  echo "host stage: $kind renders through the chain ($chain dB from the bypassed render); Output moves the level from $before to $output dB"
  run "$work/$name-reopen.log" "$folder" ardour7-lua "$here/render.lua" "$folder" kelvory "$samples" "$preset" "$out" reopen
  grep '^value ' "$work/$name-change.log" >"$work/$name-saved.txt"
  grep '^value ' "$work/$name-reopen.log" >"$work/$name-restored.txt"
  [[ $(wc -l <"$work/$name-saved.txt") -eq 30 ]] || { cat "$work/$name-change.log"; fail "$kind: not 30 values"; }
  # The 28 multiparameters come back as set; one with banks holds the value of its nearest bank
  # (at most half of its coarsest step, 1/8, away). Rows 29 and 30 are "Meter In" and "Meter Out",
  # which the plug-in writes.
  local exact
  exact=$(awk 'NR == FNR { saved[$2] = $3; next }
    $2 <= 28 { d = $3 - saved[$2]; if (d < 0) d = -d
      if (d > 0.125 + 1e-6) { print "value " $2 " saved " saved[$2] " restored " $3 > "/dev/stderr"; bad = 1 }
      if (d < 1e-6) n++ }
    END { print n + 0; exit bad }' "$work/$name-saved.txt" "$work/$name-restored.txt") || fail "$kind: the reopened session has other values"
  local restored
  restored=$(difference_db "$out/restored.wav" 1 "$out/after.wav")
  echo "host stage: $kind reopened with the 28 multiparameters' values ($exact exactly, the others on their nearest bank; $(grep '^set ' "$work/$name-change.log")); the restored render is $restored dB from the saved one"
}

stage_vst2() {
  local folder="$work/vst"
  mkdir -p "$folder"
  cp "$library" "$folder/Kelvory.so"
  touch -d '-5 seconds' "$folder/Kelvory.so"
  export LXVST_PATH="$folder"
  run "$work/vst2-scan.log" "" env LD_LIBRARY_PATH=$ardour_libraries $ardour_libraries/ardour-vst-scanner -f -v "$folder/Kelvory.so"
  # The unique id 'KvLy' in decimal, which the scanner prints with its bytes reversed.
  local id=$(( (0x4B << 24) | (0x76 << 16) | (0x4C << 8) | 0x79 ))
  grep -q "Found Plugin: 'yLvK' Kelvory" "$work/vst2-scan.log" || { cat "$work/vst2-scan.log"; fail "the VST 2 scanner did not find Kelvory"; }
  grep -q "id=\"$id\" name=\"Kelvory\" creator=\"Tessvane\"" "$work/vst2-scan.log" ||
    { cat "$work/vst2-scan.log"; fail "the VST 2 scanner did not see Kelvory by Tessvane with its unique id"; }
  echo "host stage: Ardour's VST 2 scanner found Kelvory by Tessvane, id $id"
  check_session LXVST "$id" vst2
}

stage_vst3
stage_vst2
echo "host stage passed"
