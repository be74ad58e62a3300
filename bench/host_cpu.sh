#!/usr/bin/env bash
# bench/host_cpu.sh [release build folder]
# The audio CPU of one instance as a user's host spends it: a headless Ardour with N stereo tracks,
# one instance on each, renders T seconds of pink noise offline on one pinned core; the CPU time
# of its processing threads (the engine's and the graph's workers) during the export, less that of
# the same session without plug-ins, per instance and per second of audio. The candidates are
# interleaved over rounds, each round with its own empty session, so that a machine shared with
# other work moves them alike; the table gives the median and the ratios against the references
# of the same run: LSP Parametric Equalizer x16 Stereo with 16 bells and ZamDynamicEQ with its
# dynamic band active (third-party plug-ins, Debian lsp-plugins-vst and zam-plugins).
#   HOST_CPU_TRACKS (16)  HOST_CPU_SECONDS (30)  HOST_CPU_ROUNDS (3)
#   HOST_CPU_CORE (the last one)  HOST_CPU_CASES (an extended regex on the case names; all)
#   HOST_CPU_KEEP=1 keeps the work folder
#   HOST_CPU_BEFORE=<another release build folder> adds its Kelvory cases to the same run, marked
#     "(before)": each host process sees one build only, so the two cannot be confused
#   HOST_CPU_LEVEL8=1 adds each Kelvory case again with the kernel table held to the AVX2 level
#     (KELVORY_CPU_LEVEL=8), marked "(level 8)", to hold the AVX-512 build against it
#   HOST_CPU_PERF=<folder> profiles each Kelvory case in one more export after the timed rounds
#     (perf record with DWARF call chains, Debian linux-perf): <folder>/<case>.data, and in
#     <folder>/<case>.txt the functions of the host's processing threads, each with its callees'
#     share and its own
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build/release}" && pwd)
library="$build/library/Kelvory.so"
[[ -f "$library" ]] || { echo "host_cpu: no $library (run ./build.sh)"; exit 1; }
before_library=""
if [[ -n "${HOST_CPU_BEFORE:-}" ]]; then
  before_library="$(cd "$HOST_CPU_BEFORE" && pwd)/library/Kelvory.so"
  [[ -f "$before_library" ]] || { echo "host_cpu: no $before_library"; exit 1; }
fi
for file in /usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so /usr/lib/vst3/ZamDynamicEQ.vst3; do
  [[ -e "$file" ]] || { echo "host_cpu: no $file (apt-get install lsp-plugins-vst zam-plugins)"; exit 1; }
done
tracks=${HOST_CPU_TRACKS:-16}
seconds=${HOST_CPU_SECONDS:-30}
rounds=${HOST_CPU_ROUNDS:-3}
core=${HOST_CPU_CORE:-$(($(nproc) - 1))}
cases=${HOST_CPU_CASES:-.}
rate=48000
samples=$((seconds * rate))
preset=6b1f2a4e-9d3c-4c1e-8a57-3f0e2d9c7b11

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvory-host-cpu.XXXXXX")
trap '[[ -n "${HOST_CPU_KEEP:-}" ]] && echo "work folder: $work" || rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/ardour7/export" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
cp "$here/../tests/ardour/float-export.preset" "$XDG_CONFIG_HOME/ardour7/export/"
ardour_libraries=/usr/lib/ardour7

# The plug-ins the host may see: a build in both formats below a folder of its own (this one's
# is "now"), and the references. A host process finds the build of its case by the search paths.
scan() {
  local scanner=$1 file=$2 name=$3
  env LD_LIBRARY_PATH=$ardour_libraries "$ardour_libraries/$scanner" -f -v "$file" >"$work/scan.log" 2>&1 || true
  grep -q "Found Plugin: .*$name" "$work/scan.log" || { cat "$work/scan.log"; echo "host_cpu: $file not found by $scanner"; exit 1; }
}
install_build() {
  local from=$1 to="$work/$2"
  local bundle="$to/vst3/Kelvory.vst3/Contents/x86_64-linux"
  mkdir -p "$bundle" "$to/vst"
  cp "$from" "$bundle/Kelvory.so"
  cp "$from" "$to/vst/Kelvory.so"
  # Ardour trusts a cache entry only when the plug-in is older than it, to the second.
  touch -d '-5 seconds' "$bundle/Kelvory.so" "$to/vst/Kelvory.so"
  scan ardour-vst3-scanner "$to/vst3/Kelvory.vst3" Kelvory
  scan ardour-vst-scanner "$to/vst/Kelvory.so" Kelvory
}
install_build "$library" now
[[ -z "$before_library" ]] || install_build "$before_library" before
# seen_by <build>: the command prefix that gives a host process the search paths of that build.
seen_by() {
  local build=${1%-level8}
  seen=(env "VST3_PATH=$work/$build/vst3" "LXVST_PATH=$work/$build/vst:/usr/lib/vst")
  [[ "$1" == "$build" ]] || seen+=(KELVORY_CPU_LEVEL=8)
}
scan ardour-vst-scanner /usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so "Parametric Equalizer x16 Stereo"
scan ardour-vst3-scanner /usr/lib/vst3/ZamDynamicEQ.vst3 ZamDynamicEQ
scan ardour-vst3-scanner /usr/lib/vst3/ZamEQ2.vst3 ZamEQ2

kelvory3=$(printf 'nvsTpaorKvLyKvLy' | od -An -tx1 | tr -d ' \n' | tr 'a-f' 'A-F')
kelvory2=$(((0x4B << 24) | (0x76 << 16) | (0x4C << 8) | 0x79))
lsp=1630889330
zam_dynamic=2046504473616C6351444D5A00000000
zam_eq2=2046504473616C633251455A00000000

# LSP's VST 2 values are 0..1: "Filter type" takes eight slots of 1/8 and its second, Bell, is
# 0.125..0.25 (found by rendering: the gain acts from there, and a high-pass follows at 0.25);
# "Gain" 0.55 is a small boost; the bands keep their own default frequencies across the range.
lsp_bells() {
  local k
  for ((k = 0; k < $1; k++)); do printf '%s\n' "Filter type $k=0.18" "Gain $k=0.55"; done
}

# A row name as the VST 2 host reads it: over 24 characters, without its spaces.
vst2_name() {
  local name=$1
  ((${#name} <= 24)) || name=${name// /}
  printf '%s' "$name"
}

# Kelvory's bells, as the in-process block benchmark makes them: the first 16 bands of its
# equalizer modules (ten of "Equalizer 1", six of "MS Mid") each switched on as a peak (type 0),
# three of them being off at the factory default (the high- and low-pass ends), and then their
# gains to +3 dB (0.5625 of the ±24 dB range).
kelvory_bands=("Equalizer 1 "{1..10} "MS Mid "{1..6})
kelvory_bells() {
  local band module k enable
  for band in "${kelvory_bands[@]}"; do
    module=${band% *}
    k=${band##* }
    enable=$(vst2_name "Enable $k ($module - EQ $k)")
    # Still over 24 characters without its spaces, the tenth band's switch is shortened further.
    [[ "$enable" != "Enable10(Equalizer1-EQ10)" ]] || enable="Enable10(Equalize1-EQ10)"
    echo "$enable=1"
    echo "$(vst2_name "Type $k ($module - EQ $k)")=0"
  done
  for band in "${kelvory_bands[@]}"; do
    module=${band% *}
    k=${band##* }
    echo "$(vst2_name "Gain $k ($module - EQ $k)")=0.5625"
  done
}

# Eight dynamic bells: the first bands of the dynamic equalizer modules in chain order (the seven
# of "Side", then the first of "Pellary 1"), each switched on as a peak (type 0) whose dynamics
# take up to -6 dB (0.375 of the ±24 dB range) above -50 dB (0.056, the square root of the gain):
# on the benchmark's noise the bands then act part of the time; at the factory's own -30 dB they
# never would.
kelvory_dynamic_bands() {
  local band module k
  for band in "Side 1" "Side 2" "Side 3" "Side 4" "Side 5" "Side 6" "Side 7" "Pellary 1 1"; do
    module=${band% *}
    k=${band##* }
    echo "$(vst2_name "Enable $k ($module - EQ $k)")=1"
    echo "$(vst2_name "Type $k ($module - EQ $k)")=0"
    echo "$(vst2_name "Dynamics $k ($module - EQ $k)")=0.375"
    echo "$(vst2_name "Threshold $k ($module - EQ $k)")=0.056"
  done
}

# The modules of the factory chain, each with its own "Enabled" row.
kelvory_modules=("Side" "Pellary 1" "Magic" "Equalizer 1" "MS Mid" "MS Side" "Quenfold 1" "AGC 1")
# kelvory_alone <module>...: every other module switched off, the ones named left at their factory
# setting.
kelvory_alone() {
  local module kept
  for module in "${kelvory_modules[@]}"; do
    for kept in "$@"; do
      [[ "$module" != "$kept" ]] || continue 2
    done
    printf '%s\n' "Enabled ($module)=0"
  done
}

# The cases: "name|type|unique id|label=value;label=value...". The first is the host alone.
declare -a names kinds ids settings builds
add_case() {
  names+=("$1")
  kinds+=("$2")
  ids+=("$3")
  settings+=("${4:-}")
  builds+=(now)
  if [[ -n "$before_library" && "$1" == Kelvory* ]]; then
    names+=("$1 (before)")
    kinds+=("$2")
    ids+=("$3")
    settings+=("${4:-}")
    builds+=(before)
  fi
  if [[ -n "${HOST_CPU_LEVEL8:-}" && "$1" == Kelvory* ]]; then
    names+=("$1 (level 8)")
    kinds+=("$2")
    ids+=("$3")
    settings+=("${4:-}")
    builds+=(now-level8)
  fi
}
add_case "host alone" none none
add_case "Kelvory factory default, VST 3" VST3 "$kelvory3"
add_case "Kelvory factory default, VST 2.4" LXVST "$kelvory2"
add_case "Kelvory, 16 static bells set by host parameters" LXVST "$kelvory2" "$(kelvory_bells | paste -sd ';')"
# The same bells with only their two modules on: the bells against LSP's without Magic's dynamics.
add_case "Kelvory, 16 static bells, their modules alone" LXVST "$kelvory2" \
  "$({ kelvory_bells; kelvory_alone "Equalizer 1" "MS Mid"; } | paste -sd ';')"
add_case "Kelvory, 8 dynamic bands" LXVST "$kelvory2" "$(kelvory_dynamic_bands | paste -sd ';')"
for module in "${kelvory_modules[@]}"; do
  add_case "Kelvory, $module alone" LXVST "$kelvory2" "$(kelvory_alone "$module" | paste -sd ';')"
done
add_case "Kelvory, every module off" LXVST "$kelvory2" "$(kelvory_alone none | paste -sd ';')"
add_case "LSP Parametric Equalizer x16 Stereo, default" LXVST "$lsp"
add_case "LSP x16, 4 bells" LXVST "$lsp" "$(lsp_bells 4 | paste -sd ';')"
add_case "LSP x16, 16 bells" LXVST "$lsp" "$(lsp_bells 16 | paste -sd ';')"
add_case "ZamDynamicEQ, default" VST3 "$zam_dynamic"
add_case "ZamDynamicEQ, its dynamic band active" VST3 "$zam_dynamic" "Peak=1;Threshold=-40;Ratio=4"
add_case "ZamEQ2" VST3 "$zam_eq2"
lsp16="LSP x16, 16 bells"
zam_active="ZamDynamicEQ, its dynamic band active"

# run [--fresh <folder>] <log> <command...>: one host process, bounded; Ardour 7.3 aborts now and
# then around an export, so a failed process is run again, twice at most. With --fresh the folder
# is removed before each attempt: Ardour makes no session where a failed attempt left one, and
# would say only "no session" in place of the first attempt's reason.
run() {
  local fresh="" log attempt
  if [[ "$1" == --fresh ]]; then
    fresh=$2
    shift 2
  fi
  log=$1
  shift
  for attempt in 1 2 3; do
    [[ -z "$fresh" ]] || rm -rf "$fresh"
    if timeout -k 5 300 "$@" >"$log" 2>&1 || { [[ $? -eq 137 ]] && grep -q "^ended after reporting" "$log"; }; then
      return 0
    fi
  done
  tail -n 20 "$log"
  echo "host_cpu: $(basename "$log" .log) failed three times"
  exit 1
}

sox -R -n -r $rate -e floating-point -b 32 -c 2 "$work/in.wav" synth "$seconds" pinknoise vol -18dB
selected=()
for i in "${!names[@]}"; do
  ((i == 0)) || [[ "${names[$i]}" =~ $cases || "${names[$i]}" == "$lsp16" || "${names[$i]}" == "$zam_active" ]] || continue
  selected+=("$i")
  folder="$work/session$i"
  IFS=';' read -r -a values <<<"${settings[$i]}"
  seen_by "${builds[$i]}"
  run --fresh "$folder" "$work/session$i.log" "${seen[@]}" ardour7-lua "$here/host_cpu/session.lua" "$folder" "$tracks" "$samples" "${kinds[$i]}" "${ids[$i]}" "${values[@]}"
  taken=$(sed -n 's/^set //p' "$work/session$i.log")
  ((taken == tracks * ${#values[@]})) || { cat "$work/session$i.log"; echo "host_cpu: ${names[$i]}: $taken values taken"; exit 1; }
  sources="$folder/interchange/session$i/audiofiles"
  for ((k = 1; k <= tracks; k++)); do
    sox "$work/in.wav" -e floating-point -b 32 "$sources/hcin$k%L.wav" remix 1
    sox "$work/in.wav" -e floating-point -b 32 "$sources/hcin$k%R.wav" remix 2
  done
done

# The nanoseconds the processing threads took in one export of case i.
export_time() {
  local i=$1 log="$work/export$1.log"
  seen_by "${builds[$i]}"
  run "$log" "${seen[@]}" taskset -c "$core" ardour7-lua "$here/host_cpu/export.lua" "$work/session$i" "$samples" "$preset" "$work/out$i"
  awk '$1 == "thread" && ($3 == "audioengine" || $3 ~ /^RT-/) { s += $4 } END { print s + 0 }' "$log"
}

echo "host_cpu: $tracks tracks, $seconds s at $rate Hz, $rounds rounds on core $core"
: >"$work/times"
for ((round = 1; round <= rounds; round++)); do
  for i in "${selected[@]}"; do
    echo "$round $i $(export_time "$i")" >>"$work/times"
  done
done

# The profiles, apart from the timed rounds: perf slows the export it watches.
if [[ -n "${HOST_CPU_PERF:-}" ]]; then
  mkdir -p "$HOST_CPU_PERF"
  profiles=$(cd "$HOST_CPU_PERF" && pwd)
  for i in "${selected[@]}"; do
    [[ "${names[$i]}" == Kelvory* ]] || continue
    file=$(printf '%s' "${names[$i]}" | tr -c 'A-Za-z0-9.-' '_')
    seen_by "${builds[$i]}"
    run "$work/profile$i.log" "${seen[@]}" taskset -c "$core" perf record -q -F 1000 --call-graph dwarf,16384 -o "$profiles/$file.data" -- \
      ardour7-lua "$here/host_cpu/export.lua" "$work/session$i" "$samples" "$preset" "$work/out$i"
    threads=$(perf report -i "$profiles/$file.data" --no-children --sort comm -g none 2>/dev/null |
      awk '$2 ~ /^RT-/ || $2 == "audioengine" { print $2 }' | paste -sd,)
    perf report -i "$profiles/$file.data" --comms "$threads" --children --sort sym -g none 2>/dev/null |
      grep -v -e '^#' -e '^$' | sed -n 1,120p >"$profiles/$file.txt"
    echo "host_cpu: profile of ${names[$i]} in $profiles/$file.txt"
  done
fi

# Per case the median over rounds of (case - host alone of the same round), in µs per second of
# audio per instance; then the table with the ratios.
awk -v tracks="$tracks" -v seconds="$seconds" -v lsp16="$lsp16" -v zam="$zam_active" -v namefile=<(printf '%s\n' "${names[@]}") '
  BEGIN { n = 0; while ((getline line < namefile) > 0) name[n++] = line }
  { t[$1, $2] = $3; if ($2 != 0) cases[$2] = 1; if ($1 > r) r = $1 }
  function median(values, count,    i, j, x) {
    for (i = 2; i <= count; i++) { x = values[i]; for (j = i - 1; j >= 1 && values[j] > x; j--) values[j + 1] = values[j]; values[j + 1] = x }
    return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
  }
  END {
    for (c in cases) {
      delete v
      for (k = 1; k <= r; k++) v[k] = (t[k, c] - t[k, 0]) / 1000 / tracks / seconds
      us[c] = median(v, r)
      if (name[c] == lsp16) ref_lsp = us[c]
      if (name[c] == zam) ref_zam = us[c]
    }
    printf "| candidate | µs per s | against LSP x16 with 16 bells | against ZamDynamicEQ active |\n|---|---|---|---|\n"
    for (c = 1; c < n; c++) if (c in us)
      printf "| %s | %.0f | %.2f× | %.2f× |\n", name[c], us[c], (ref_lsp > 0 ? us[c] / ref_lsp : 0), (ref_zam > 0 ? us[c] / ref_zam : 0)
    delete v
    for (k = 1; k <= r; k++) v[k] = t[k, 0] / 1000 / tracks / seconds
    printf "(host alone: %.0f µs per s per track, subtracted)\n", median(v, r)
  }' "$work/times"
