#!/usr/bin/env bash
# tools/configure.sh <build-dir> [cmake options...]: configures a Ninja build with these options.
# It always runs, so an option changed since the folder was made takes effect; when nothing
# changed, the build that follows rebuilds nothing.
set -euo pipefail
dir=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@"
