#!/usr/bin/env bash
# tests/fuzz/run.sh <build-dir> <seconds> [<stage-seconds>]: runs every fuzz program for a bounded
# time, starting from its committed seeds in tests/fuzz/corpus/<name>/ when there are any.
# The programs run side by side, a few at a time: each gets its seconds of one core, and at most
# six of them hold their 2 GB memory limit at once. With a stage budget, a machine with few cores
# gives each program less (never under 5 s), so the stage keeps to the budget as targets are added.
set -euo pipefail
dir=$1
seconds=$2
budget=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
parallel=$(nproc)
(( parallel > 6 )) && parallel=6
shopt -s nullglob
programs=("$dir"/tests/fuzz/*_fuzz)
if (( budget > 0 && ${#programs[@]} > 0 )); then
  fair=$(( budget * parallel / ${#programs[@]} ))
  (( fair < 5 )) && fair=5
  (( fair < seconds )) && seconds=$fair
fi
# Logs and pass marks live in the build tree: a cleaner of /tmp cannot take them mid-run.
logs=$(mktemp -d "$dir/fuzz-logs.XXXXXX")
trap 'rm -rf "$logs"' EXIT

run_one() {
  local program=$1 name work seeds=()
  name=$(basename "$program")
  work=$(mktemp -d)
  [[ -d "$here/corpus/$name" ]] && seeds=("$here/corpus/$name")
  if "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
      -artifact_prefix="$work/" "$work" "${seeds[@]}" 2>"$logs/$name.log"; then
    echo "-- $name (${seconds}s) passed"
    touch "$logs/$name.passed"
    rm -rf "$work"
  else
    echo "-- $name (${seconds}s) FAILED"
    tail -n 60 "$logs/$name.log"
    rm -rf "$work"
  fi
}

for program in "${programs[@]}"; do
  while (( $(jobs -rp | wc -l) >= parallel )); do wait -n || true; done
  run_one "$program" &
done
wait
# The stage passes only when every program marked its own pass: a mark that could not be written
# is a failure, never a silent success.
passed=("$logs"/*.passed)
echo "-- ${#passed[@]} of ${#programs[@]} fuzz programs passed"
(( ${#passed[@]} == ${#programs[@]} ))
