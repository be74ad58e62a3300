#!/usr/bin/env bash
# bench/run.sh <build-dir>: runs every benchmark program of a benchmark build.
set -euo pipefail
dir=${1:-build/bench}
shopt -s nullglob
for program in "$dir"/bench/*_bench; do
  echo "== $(basename "$program")"
  "$program" --benchmark_min_time=0.05
done
