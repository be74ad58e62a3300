#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "ProductHarness.h"

namespace {

constexpr std::int64_t kMegabyte = std::int64_t{1} << 20;

// A detector window is made as long as its stored time: a file's time past the parameter's range
// must cost what the range's end costs, not what the file says.
TEST(ProductStoredDetectorTimes, TimesPastTheRangeLoadAsTheRangesEnd) {
  struct Case {
    const char* name;
    double seconds;
  };
  const Case cases[] = {{"1 s", 1.0},
                        {"10 s", 10.0},
                        {"1e30 s", 1e30},
                        {"a flipped exponent", 3.5e67},
                        {"NaN", std::numeric_limits<double>::quiet_NaN()},
                        {"-1 s", -1.0}};
  for (const Case& c : cases) {
    const auto figures = InChild([&] {
      ProductLibrary library;
      VST2Product plugin(library);
      const Bytes factory = plugin.Save();
      std::vector<std::int32_t> rows;
      for (std::int32_t i = 0; i < plugin.Count(); ++i) {
        const std::string name = plugin.Name(i);
        if (name.rfind("RMSLength", 0) == 0 || name.rfind("PeakHold", 0) == 0) rows.push_back(i);
      }
      for (std::int32_t row : rows) plugin.Set(row, 1.0f);
      Bytes tree = Inflate(plugin.Save());
      const std::int32_t replaced = ReplaceStoredDoubles(tree, "Dynamics.RMSLength", c.seconds) +
                                    ReplaceStoredDoubles(tree, "Dynamics.PeakHold", c.seconds);
      const Bytes crafted = Deflate(tree);
      // The same state with every time at the range's end, for what it costs.
      const Bytes longest = plugin.Save();
      plugin.Load(factory);
      const double factoryLoad = SecondsOf([&] { plugin.Load(factory); });
      const std::int64_t factoryHeap = HeapInUse();
      const double longestLoad = SecondsOf([&] { plugin.Load(longest); });
      const std::int64_t longestHeap = HeapInUse();
      plugin.Load(factory);
      const std::int64_t before = HeapInUse();
      bool loaded = false;
      const double load = SecondsOf([&] { loaded = plugin.Load(crafted); });
      const std::int64_t after = HeapInUse();
      double lowest = 1.0, highest = 0.0;
      for (std::int32_t row : rows) {
        const double value = plugin.Get(row);
        lowest = std::isfinite(value) ? std::min(lowest, value) : -1.0;
        highest = std::isfinite(value) ? std::max(highest, value) : 2.0;
      }
      return std::vector<double>{static_cast<double>(rows.size()),
                                 static_cast<double>(replaced),
                                 loaded ? 1.0 : 0.0,
                                 factoryLoad,
                                 longestLoad,
                                 load,
                                 static_cast<double>(longestHeap - factoryHeap),
                                 static_cast<double>(after - before),
                                 lowest,
                                 highest};
    });
    ASSERT_TRUE(figures.has_value()) << c.name << ": the load crashed, ran out of time or past 8 GiB";
    const std::vector<double>& f = *figures;
    std::printf("%s: factory load %.1f ms, every time at 1 s %.1f ms (+%.1f MB), this state %.1f ms (+%.1f MB)\n",
                c.name, f[3] * 1e3, f[4] * 1e3, f[6] / kMegabyte, f[5] * 1e3, f[7] / kMegabyte);
    EXPECT_EQ(f[0], 62) << c.name;
    EXPECT_EQ(f[1], f[0]) << c.name << ": every row's time was stored";
    EXPECT_EQ(f[2], 1.0) << c.name;
    // Past the end costs the end: the same memory within a megabyte, the same time within a
    // loaded machine's noise.
    EXPECT_LE(f[7], f[6] + kMegabyte) << c.name;
    // Windows cost what the bands that use them ask, not the longest time of any band in every
    // detector of every channel.
    EXPECT_LE(f[6], 8 * kMegabyte) << c.name;
    EXPECT_LE(f[5], 3.0 * f[4] + 0.05) << c.name;
    EXPECT_GE(f[8], 0.0) << c.name << ": every row reads a value within its range";
    EXPECT_LE(f[9], 1.0) << c.name;
    if (c.seconds > 1.0) {
      EXPECT_EQ(f[8], 1.0) << c.name << ": clamped to the longest time";
    }
  }
}

// Automation that lengthens the windows of the bands in use, with no editor open: the blocks keep
// the windows they have, and the interface timer's storage step makes the longer ones.
TEST(ProductStoredDetectorTimes, WindowsLengthenedByAutomationAreMadeWithoutAnEditor) {
  const auto figures = InChild([] {
    ProductLibrary library;
    VST2Product plugin(library);
    for (int i = 0; i < 8; ++i) plugin.Process(512);
    const std::int64_t before = HeapInUse();
    for (std::int32_t i = 0; i < plugin.Count(); ++i) {
      const std::string name = plugin.Name(i);
      if (name.rfind("RMSLength", 0) == 0 || name.rfind("PeakHold", 0) == 0) plugin.Set(i, 1.0f);
    }
    // Blocks go on, in real time, for up to two seconds, until the heap has stayed the same for
    // a tenth of a second: the storage step allocates beside them, so a read in between sees part.
    std::int64_t grown = 0;
    for (int block = 0, steady = 0; block < 200 && steady < 10; ++block) {
      plugin.Process(512);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const std::int64_t now = HeapInUse() - before;
      steady = now == grown && now > 0 ? steady + 1 : 0;
      grown = now;
    }
    return std::vector<double>{static_cast<double>(grown)};
  });
  ASSERT_TRUE(figures.has_value());
  std::printf("windows made by the storage step: +%.1f MB\n", (*figures)[0] / kMegabyte);
  EXPECT_GE((*figures)[0], 4.0 * kMegabyte);
  // Only the places the dynamic bands reach, each at its own bands' times: measured 48.0 MB; the
  // longest time in every detector of every channel was 89.1 MB.
  EXPECT_LE((*figures)[0], 64.0 * kMegabyte);
}

}  // namespace
