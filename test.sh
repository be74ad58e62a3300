#!/usr/bin/env bash
# ./test.sh: installs missing packages, then builds and runs every test:
# the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, the thread tests under
# ThreadSanitizer, the plug-in in a real host, and a short bounded run of every fuzz target.
# ./test.sh asan: only the unit tests under ASan and UBSan (with the X11 window tests under Xvfb),
# for a quick round while working.
# ./test.sh goldens: rewrites the golden images (see below).
# ./test.sh host: only the host stage: the release plug-in in a headless Ardour.
set -euo pipefail
stages=${1:-all}
cd "$(dirname "$0")"
tools/ensure_packages.sh
jobs=$(nproc)
# Compiler-cache hits across clones of the repository: paths are hashed relative to the root.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# The test programs use precompiled headers, which the cache serves only with these relaxations.
export CCACHE_SLOPPINESS=pch_defines,time_macros
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every build compiles its sources in unity batches, and the sanitizer and fuzz builds link with lld
# (see cmake/Kelvory.cmake): a fresh clone's run must fit a two-core machine. The release is built
# as ./build.sh builds it, so the host stage runs the plug-in that ships.
unity=-DKELVORY_UNITY=ON
# stage <title>: the stage's heading, with the time the run has taken so far.
stage() { echo "== $1 ($((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

# ./test.sh goldens: rewrites the golden PNGs of tests/golden/ from what the drawers paint now.
if [[ "$stages" == "goldens" ]]; then
  tools/configure.sh build/asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" \
    -DKELVORY_SANITIZE=address -DKELVORY_WERROR=ON "$unity"
  cmake --build build/asan -j "$jobs" --target gui_drawing_tests gui_controls_tests gui_styles_tests gui_editors_tests \
    product_tests files_tests presets_tests
  KELVORY_WRITE_GOLDENS=1 build/asan/tests/gui_drawing_tests --gtest_filter='*Golden*'
  KELVORY_WRITE_GOLDENS=1 build/asan/tests/gui_controls_tests --gtest_filter='*Golden*'
  KELVORY_WRITE_GOLDENS=1 build/asan/tests/gui_styles_tests --gtest_filter='*Golden*'
  KELVORY_WRITE_GOLDENS=1 build/asan/tests/gui_editors_tests --gtest_filter='*Golden*'
  KELVORY_WRITE_GOLDENS=1 build/asan/tests/product_tests --gtest_filter='*Golden*'
  KELVORY_WRITE_GOLDENS=1 build/asan/tests/files_tests --gtest_filter='*Golden*'
  KELVORY_WRITE_GOLDENS=1 build/asan/tests/presets_tests --gtest_filter='*Golden*'
  exit 0
fi
if [[ "$stages" == "host" ]]; then
  stage "host stage (Ardour)"
  tools/configure.sh build/release -DCMAKE_BUILD_TYPE=Release -DKELVORY_TESTS=OFF "$unity"
  cmake --build build/release -j "$jobs" --target Kelvory
  tests/ardour/host_stage.sh build/release
  exit 0
fi

stage "unit tests (ASan + UBSan)"
# Line tables are all the sanitizers' reports need, and far cheaper to compile than full debug information.
tools/configure.sh build/asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" \
  -DKELVORY_SANITIZE=address -DKELVORY_WERROR=ON "$unity"
cmake --build build/asan -j "$jobs"
# The unit tests leave the processors idle at times (a shard waiting, the last shards' tail), the
# window tests wait on their X servers nearly all the time, and the host stage on Ardour. In a whole
# run the other trees build beside them from here, one after another in the order their stages come,
# in a session of their own at the lowest priority (the session's nice value too: sessions share
# the processors as wholes), so they take only the time the tests leave; each stage waits for its
# tree and shows the build's output.
background_builds() {
  echo 19 >/proc/self/autogroup 2>/dev/null || true
  build_beside build/tsan "" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" -DKELVORY_SANITIZE=thread
  build_beside build/release Kelvory -DCMAKE_BUILD_TYPE=Release -DKELVORY_TESTS=OFF
  # The fuzz programs run for a fixed time, not a fixed number of inputs: unoptimised code tries
  # fewer inputs in it but compiles in about half the time, on the run's last and longest wait.
  CC=clang CXX=clang++ build_beside build/fuzz kelvory_fuzz_programs -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O0" -DKELVORY_SANITIZE=fuzzer -DKELVORY_TESTS=OFF -DKELVORY_FUZZ=ON
}
# build_beside <dir> <target, or "" for all> <configure options...>: its output and status in <dir>.
build_beside() {
  local dir=$1 target=$2 status=0
  shift 2
  mkdir -p "$dir"
  rm -f "$dir/background-build.status"
  { tools/configure.sh "$dir" "$@" "$unity" && cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}; } \
    >"$dir/background-build.log" 2>&1 || status=$?
  echo "$status" >"$dir/background-build.status"
}
# built <dir>: waits for the tree's build begun beside the earlier stages; its failure is the
# stage's, never built again.
built() {
  local dir=$1 status
  while [[ ! -f "$dir/background-build.status" ]] && kill -0 "$background" 2>/dev/null; do sleep 1; done
  cat "$dir/background-build.log"
  status=$(cat "$dir/background-build.status" 2>/dev/null || echo "not finished")
  [[ "$status" == 0 ]] || { echo "The build of $dir failed ($status)."; exit 1; }
}
background=""
if [[ "$stages" != "asan" ]]; then
  rm -f build/{tsan,release,fuzz}/background-build.status
  export -f background_builds build_beside
  export jobs unity
  setsid --wait nice -n 19 bash -c background_builds &
  background=$!
  trap '[[ -z "$background" ]] || kill -- -"$background" 2>/dev/null || true' EXIT
fi
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600
# The product editor's built-in help as a page with pictures, left in the build folder to read; the
# product tests check the same page (it parses, its pictures lie under images/, the editor's golden).
rm -rf build/asan/help
build/asan/tools/kelvory_help_export build/asan/help

stage "X11 windows (Xvfb)"
# The window tests that need a display, on a private 24-bit server; the unit run skipped them.
# The server must not reset when a test closes its last connection: the next test's connection
# would race the reset and be refused.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/asan/tests/gui_windows_tests --gtest_filter='X11*'
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/asan/tests/gui_controls_tests --gtest_filter='X11*'
# The sample painters' waveforms and sonogram shown in a window.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/asan/tests/files_tests --gtest_filter='X11*'
# Editor presets through the desktop's clipboard, beside another client.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/asan/tests/presets_tests --gtest_filter='X11*'

stage "editor in a host window (Xvfb)"
# The product editor opened through the VST 3 and VST 2.4 adapters into a window of the test's own,
# found by its _XEMBED_INFO, painted, clicked, dragged, resized, and closed and opened 20 times.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/asan/tests/gui_editors_tests --gtest_filter='X11*'
# The product's own editor through both adapters: its pixels against the golden, and a right click
# on its background opening the main menu, whose zoom rows size it.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/asan/tests/product_tests --gtest_filter='X11*'
# The released library's editor opened and closed 20 times through each adapter in one process:
# no windows, shared memory, descriptors or heap left, and no Xlib call off the host's GUI thread.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/asan/tests/host_tests --gtest_filter='X11*'
[[ "$stages" == "asan" ]] && exit 0

stage "thread tests (TSan)"
built build/tsan
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# The layer and instruction checks read sources and objects that the unit tests' tree has checked
# already (the same sources, the same instruction-set flags): no need to run them again.
ctest --test-dir build/tsan --output-on-failure -j "$jobs" --timeout 600 -E '^(LayerIncludes|KernelInstructions)$'

stage "host stage (Ardour)"
# Before the fuzz targets, whose programs build beside it.
built build/release
tests/ardour/host_stage.sh build/release

stage "fuzz targets (libFuzzer, clang)"
# The last tree built: nothing runs beside the fuzz programs, each gets its seconds of a whole core.
built build/fuzz
# 15 s a target, within about two and a half minutes for the whole stage on a machine with few
# cores (at least 5 s a target there).
tests/fuzz/run.sh build/fuzz "${KELVORY_FUZZ_SECONDS:-15}" "${KELVORY_FUZZ_STAGE_SECONDS:-150}"

echo "All tests passed ($((SECONDS / 60)) min $((SECONDS % 60)) s)."
