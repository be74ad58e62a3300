#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <thread>

#include "ProductHarness.h"
#include "RealTimeProbe.h"

namespace {

constexpr int kBlocks = 1000;
constexpr std::int32_t kFrames = 256;

// Per run: allocations, blocking calls, and the longest block in seconds.
struct Run {
  std::int64_t allocations = 0;
  std::int64_t blocking = 0;
  double longest = 0.0;
};

// At least kBlocks blocks, and more while more is asked for.
template <class Block>
Run Blocks(Block&& block, const std::function<bool()>& more = [] { return false; }) {
  Run run;
  RealTimeProbe::MarkAudioThread();
  for (int i = 0; i < kBlocks || (more() && i < 100 * kBlocks); ++i) {
    const auto start = std::chrono::steady_clock::now();
    block(i);
    run.longest = std::max(run.longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  run.allocations = RealTimeProbe::Allocations();
  run.blocking = RealTimeProbe::BlockingCalls();
  RealTimeProbe::Unmark();
  return run;
}

// Steady blocks, automated blocks and blocks beside a load on another thread, as figures.
template <class Plugin, class Automate>
std::vector<double> ProbeRuns(Automate&& automate) {
  ProductLibrary library;
  Plugin plugin(library);
  for (int i = 0; i < 8; ++i) plugin.Process(kFrames);
  const Bytes state = plugin.Save();
  std::vector<double> figures;
  const auto add = [&](const Run& run) {
    figures.insert(figures.end(), {static_cast<double>(run.allocations), static_cast<double>(run.blocking), run.longest});
  };
  add(Blocks([&](int) { plugin.Process(kFrames); }));
  add(Blocks([&](int i) { automate(plugin, i); }));
  std::atomic<bool> loading{true};
  std::atomic<int> loads{0};
  std::thread loader([&] {
    while (loading.load()) {
      plugin.Load(state);
      ++loads;
    }
  });
  // Blocks go on until three loads have run beside them.
  add(Blocks([&](int) { plugin.Process(kFrames); }, [&] { return loads.load() < 3; }));
  loading.store(false);
  loader.join();
  figures.push_back(loads.load());
  return figures;
}

// Runs: 0 steady, 1 automated, 2 beside a load; the figures of all are printed. The longest block
// is shown, not checked: under the sanitizers and a loaded machine it says little.
void Expect(const std::optional<std::vector<double>>& figures, const char* format, std::initializer_list<int> checked) {
  ASSERT_TRUE(figures.has_value()) << format;
  ASSERT_EQ(figures->size(), 10u);
  EXPECT_GE((*figures)[9], 3.0) << format << ": loads that ran beside the blocks";
  const char* runs[3] = {"steady", "automated", "beside a load"};
  for (int r = 0; r < 3; ++r) {
    const double* f = figures->data() + 3 * r;
    std::printf("%s %s: %.0f allocations, %.0f blocking calls, longest block %.2f ms (%.0f loads beside)\n", format,
                runs[r], f[0], f[1], f[2] * 1e3, (*figures)[9]);
    if (std::find(checked.begin(), checked.end(), r) == checked.end()) continue;
    EXPECT_EQ(f[0], 0.0) << format << " " << runs[r] << ": allocations on the audio thread";
    EXPECT_EQ(f[1], 0.0) << format << " " << runs[r] << ": blocking calls on the audio thread";
  }
}

std::optional<std::vector<double>> VST2Runs() {
  return InChild([] {
    return ProbeRuns<VST2Product>([](VST2Product& plugin, int i) {
      // Automation arrives on the audio thread between blocks.
      for (std::int32_t row = 0; row < 8; ++row) plugin.Set(row * 37 + 1, 0.5f + 0.4f * std::sin(0.05f * i + row));
      plugin.Process(kFrames);
    });
  });
}

TEST(ProductRealTimeProbe, VST2SteadyBlocksAndBlocksBesideALoadNeitherAllocateNorBlock) {
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  Expect(VST2Runs(), "VST 2.4", {0, 2});
}

TEST(ProductRealTimeProbe, VST2AutomatedBlocksNeitherAllocateNorBlock) {
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  Expect(VST2Runs(), "VST 2.4", {1});
}

// A VST 3 host's blocks, made before the probe counts: the harness's own Process makes its block.
struct VST3Blocks {
  explicit VST3Blocks(VST3Product& plugin) : plugin(plugin), block(kFrames) {
    block.FillInput([](std::int32_t, std::int32_t i) { return 0.5f * std::sin(0.13f * static_cast<float>(i)); });
    changes.resize(kBlocks);
    for (int b = 0; b < kBlocks; ++b) {
      for (std::int32_t row = 0; row < 8; ++row) {
        const double value = 0.5 + 0.4 * std::sin(0.05 * b + row);
        changes[static_cast<std::size_t>(b)].Add(plugin.Id(row * 37 + 1), {{0, value}, {kFrames / 2, value}});
      }
    }
  }
  void Process(vst3::IParameterChanges* points) {
    block.data.inputParameterChanges = points;
    plugin.processor->process(&block.data);
  }
  VST3Product& plugin;
  StereoBlock block;
  std::vector<FakeParameterChanges> changes;
};

// The VST 3 runs: steady, with points for 8 rows in every block, and beside setState on another
// thread.
std::optional<std::vector<double>> VST3Runs() {
  return InChild([] {
    ProductLibrary library;
    VST3Product plugin(library);
    VST3Blocks blocks(plugin);
    for (int i = 0; i < 8; ++i) blocks.Process(nullptr);
    const Bytes state = plugin.Save();
    std::vector<double> figures;
    const auto add = [&](const Run& run) {
      figures.insert(figures.end(), {static_cast<double>(run.allocations), static_cast<double>(run.blocking), run.longest});
    };
    add(Blocks([&](int) { blocks.Process(nullptr); }));
    add(Blocks([&](int i) { blocks.Process(&blocks.changes[static_cast<std::size_t>(i)]); }));
    std::atomic<bool> loading{true};
    std::atomic<int> loads{0};
    std::thread loader([&] {
      while (loading.load()) {
        plugin.Load(state);
        ++loads;
      }
    });
    add(Blocks([&](int) { blocks.Process(nullptr); }, [&] { return loads.load() < 3; }));
    loading.store(false);
    loader.join();
    figures.push_back(loads.load());
    return figures;
  });
}

TEST(ProductRealTimeProbe, VST3SteadyBlocksAndBlocksBesideALoadNeitherAllocateNorBlock) {
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  Expect(VST3Runs(), "VST 3", {0, 2});
}

TEST(ProductRealTimeProbe, VST3AutomatedBlocksNeitherAllocateNorBlock) {
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  Expect(VST3Runs(), "VST 3", {1});
}

}  // namespace
