#include <gtest/gtest.h>

#include "ProductHarness.h"

#if defined(__SANITIZE_ADDRESS__)
// The leak checker of the address sanitizer, run on demand: nonzero when it found a leak.
extern "C" int __lsan_do_recoverable_leak_check();
#endif

namespace {

// One cycle as a host scanning and using plug-ins makes it: the library loaded, an instance made,
// run, saved and loaded, ended, and the library unloaded.
template <class Plugin>
void OneCycle() {
  ProductLibrary library;
  Plugin plugin(library);
  for (int block = 0; block < 4; ++block) plugin.Process(512);
  plugin.Load(plugin.Save());
}

// The heap a cycle leaves behind, in bytes per cycle, over the cycles after the first few.
template <class Plugin>
double HeapLeftPerCycle() {
  constexpr int kWarm = 3;
  constexpr int kCycles = 25;
  for (int i = 0; i < kWarm; ++i) OneCycle<Plugin>();
  const std::int64_t before = HeapInUse();
  for (int i = kWarm; i < kCycles; ++i) OneCycle<Plugin>();
  return static_cast<double>(HeapInUse() - before) / (kCycles - kWarm);
}

template <class Plugin>
void ExpectCleanReloads() {
  const auto figures = InChild([] { return std::vector<double>{HeapLeftPerCycle<Plugin>()}; });
  ASSERT_TRUE(figures.has_value());
  std::printf("heap left per load/instance/unload cycle: %.1f KiB\n", (*figures)[0] / 1024.0);
  EXPECT_LE((*figures)[0], 64.0 * 1024.0);
#if defined(__SANITIZE_ADDRESS__)
  const auto leaks = InChild([] {
    for (int i = 0; i < 3; ++i) OneCycle<Plugin>();
    return std::vector<double>{static_cast<double>(__lsan_do_recoverable_leak_check())};
  });
  ASSERT_TRUE(leaks.has_value());
  EXPECT_EQ((*leaks)[0], 0.0) << "the leak checker found what three cycles left";
#endif
}

TEST(ProductReload, CyclesOfTheVST2LibraryLeaveNothingBehind) { ExpectCleanReloads<VST2Product>(); }

TEST(ProductReload, CyclesOfTheVST3LibraryLeaveNothingBehind) { ExpectCleanReloads<VST3Product>(); }

}  // namespace
