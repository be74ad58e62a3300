#!/usr/bin/env bash
# tests/fuzz/run.sh <build-dir> <seconds>: runs every fuzz program for a bounded time,
# starting from its committed seeds in tests/fuzz/corpus/<name>/ when there are any.
set -euo pipefail
dir=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
for program in "$dir"/tests/fuzz/*_fuzz; do
  name=$(basename "$program")
  work=$(mktemp -d)
  seeds=()
  [[ -d "$here/corpus/$name" ]] && seeds=("$here/corpus/$name")
  echo "-- $name (${seconds}s)"
  "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 -artifact_prefix="$work/" \
    "$work" "${seeds[@]}" 2>"$work.log" || { tail -n 60 "$work.log"; rm -rf "$work" "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
done
