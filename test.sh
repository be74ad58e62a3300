#!/usr/bin/env bash
# ./test.sh: installs missing packages, then builds and runs every test:
# the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, the thread tests under
# ThreadSanitizer, a short bounded run of every fuzz target, and the plug-in in a real host.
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

host_stage() {
  stage "host stage (Ardour)"
  tools/configure.sh build/release -DCMAKE_BUILD_TYPE=Release -DKELVORY_TESTS=OFF "$unity"
  cmake --build build/release -j "$jobs" --target Kelvory
  tests/ardour/host_stage.sh build/release
}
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
  host_stage
  exit 0
fi

stage "unit tests (ASan + UBSan)"
# Line tables are all the sanitizers' reports need, and far cheaper to compile than full debug information.
tools/configure.sh build/asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" \
  -DKELVORY_SANITIZE=address -DKELVORY_WERROR=ON "$unity"
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600
# The product editor's built-in help as a page with pictures, left in the build folder to read; the
# product tests check the same page (it parses, its pictures lie under images/, the editor's golden).
rm -rf build/asan/help
build/asan/tools/kelvory_help_export build/asan/help

stage "X11 windows (Xvfb)"
# The window tests wait on their X servers nearly all the time (about a tenth of a core). In a
# whole run the thread tests' tree builds beside them at the lowest priority, in a session of its
# own, so it takes only the time they leave; the thread stage finishes it and shows its output.
tsan_build=""
if [[ "$stages" != "asan" ]]; then
  tools/configure.sh build/tsan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" \
    -DKELVORY_SANITIZE=thread "$unity"
  setsid --wait nice -n 19 cmake --build build/tsan -j "$jobs" >build/tsan/background-build.log 2>&1 &
  tsan_build=$!
  trap '[[ -z "$tsan_build" ]] || kill -- -"$tsan_build" 2>/dev/null || true' EXIT
fi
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
# The build begun beside the window tests ends here; its failure is the stage's, never built again.
tsan_status=0
wait "$tsan_build" || tsan_status=$?
tsan_build=""
cat build/tsan/background-build.log
(( tsan_status == 0 )) || { echo "The thread tests' build failed ($tsan_status)."; exit 1; }
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# The layer and instruction checks read sources and objects that the unit tests' tree has checked
# already (the same sources, the same instruction-set flags): no need to run them again.
ctest --test-dir build/tsan --output-on-failure -j "$jobs" --timeout 600 -E '^(LayerIncludes|KernelInstructions)$'

stage "fuzz targets (libFuzzer, clang)"
CC=clang CXX=clang++ tools/configure.sh build/fuzz -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" \
  -DKELVORY_SANITIZE=fuzzer -DKELVORY_TESTS=OFF -DKELVORY_FUZZ=ON "$unity"
cmake --build build/fuzz -j "$jobs"
# 15 s a target, within about two and a half minutes for the whole stage on a machine with few
# cores (at least 5 s a target there).
tests/fuzz/run.sh build/fuzz "${KELVORY_FUZZ_SECONDS:-15}" "${KELVORY_FUZZ_STAGE_SECONDS:-150}"

host_stage
echo "All tests passed ($((SECONDS / 60)) min $((SECONDS % 60)) s)."
