#!/usr/bin/env bash
# ./build.sh        installs missing packages, builds the release, installs the plug-in bundles
# ./build.sh bench  the same, then builds and runs the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure_packages.sh
jobs=$(nproc)
# Compiler-cache hits across clones of the repository: paths are hashed relative to the root.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# The test programs use precompiled headers, which the cache serves only with these relaxations.
export CCACHE_SLOPPINESS=pch_defines,time_macros
if [[ "${1:-}" == "bench" ]]; then
  tools/configure.sh build/bench -DCMAKE_BUILD_TYPE=Release -DKELVORY_TESTS=OFF -DKELVORY_BENCH=ON
  cmake --build build/bench -j "$jobs"
  bench/run.sh build/bench
  exit 0
fi
# In unity batches, as the test run builds it (see cmake/Kelvory.cmake).
tools/configure.sh build/release -DCMAKE_BUILD_TYPE=Release -DKELVORY_TESTS=OFF -DKELVORY_UNITY=ON
cmake --build build/release -j "$jobs"
tools/install_bundles.sh build/release
