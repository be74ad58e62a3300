/*
 * Runs an audio plug-in's block processing on a thread marked for a real-time probe and expects no
 * allocation and no blocking call there, while other threads load states, set rows, run timers or
 * ask for latency and tail. The tests build a plug-in in a child, warm it up with eight blocks,
 * and pass lambdas to Blocks, which marks its own calling thread and counts. Helper threads start
 * before Blocks and are stopped through an atomic flag and joined after it, since they hold
 * references to locals. Results come back as a flat vector of doubles whose positions the matching
 * Expect function must know.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "ProductHarness.h"
#include "RealTimeProbe.h"

namespace {

// Also the number of prepared change lists in VST3Blocks, so a run without an extra condition can
// index them directly with its block number.
constexpr int kBlocks = 1000;
constexpr std::int32_t kFrames = 256;

// Per run: allocations, blocking calls, and the longest block in seconds.
struct Run {
  // Blocks fills these from the probe's counters after the last block; ProbeRuns and VST3Runs
  // flatten them in this order.
  std::int64_t allocations = 0;
  std::int64_t blocking = 0;
  double longest = 0.0;
};

// At least kBlocks blocks, and more while more is asked for.
template <class Block>
Run Blocks(Block&& block, const std::function<bool()>& more = [] { return false; }) {
  Run run;
  RealTimeProbe::MarkAudioThread();
  // The condition is asked only once i has reached kBlocks, and it runs on the marked thread, so
  // it must not allocate or block either; the callers' conditions just read an atomic. The cap
  // ends a run whose condition stays true after 100000 blocks, and the caller's check on the count
  // then fails instead of the test hanging.
  for (int i = 0; i < kBlocks || (more() && i < 100 * kBlocks); ++i) {
    const auto start = std::chrono::steady_clock::now();
    block(i);
    run.longest = std::max(run.longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Both counters are copied out before Unmark, so the result does not depend on what unmarking
  // does to them.
  run.allocations = RealTimeProbe::Allocations();
  run.blocking = RealTimeProbe::BlockingCalls();
  RealTimeProbe::Unmark();
  return run;
}

// Steady blocks, automated blocks and blocks beside a load on another thread, as figures.
template <class Plugin, class Automate>
std::vector<double> ProbeRuns(Automate&& automate) {
  // Declared before the plug-in, so it is destroyed after it and the library outlives the
  // instance.
  ProductLibrary library;
  Plugin plugin(library);
  // Work done in the first blocks stays out of the figures, because the thread is not marked yet.
  for (int i = 0; i < 8; ++i) plugin.Process(kFrames);
  // Saved before the automated run moves rows, so the loads in the third run bring back the
  // earlier values instead of repeating the current ones.
  const Bytes state = plugin.Save();
  std::vector<double> figures;
  // Each run appends three figures, so run r starts at index 3 * r; the load count follows the
  // third run at index 9.
  const auto add = [&](const Run& run) {
    figures.insert(figures.end(), {static_cast<double>(run.allocations), static_cast<double>(run.blocking), run.longest});
  };
  add(Blocks([&](int) { plugin.Process(kFrames); }));
  // The automate callable must process the block itself; Blocks adds no processing of its own.
  add(Blocks([&](int i) { automate(plugin, i); }));
  std::atomic<bool> loading{true};
  std::atomic<int> loads{0};
  std::thread loader([&] {
    while (loading.load()) {
      plugin.Load(state);
      // Counted after Load returns, so the three loads that the run waits for are complete ones.
      ++loads;
    }
  });
  // Blocks go on until three loads have run beside them.
  add(Blocks([&](int) { plugin.Process(kFrames); }, [&] { return loads.load() < 3; }));
  // The flag is cleared only after the run, and a load already under way still finishes and
  // counts, so the final figure can exceed three.
  loading.store(false);
  loader.join();
  // Read after the join, when the count can no longer change.
  figures.push_back(loads.load());
  return figures;
}

// Runs: 0 steady, 1 automated, 2 beside a load; the figures of all are printed. The longest block
// is shown, not checked: under the sanitizers and a loaded machine it says little.
void Expect(const std::optional<std::vector<double>>& figures, const char* format, std::initializer_list<int> checked) {
  // A fatal assertion returns from this function, which keeps the lines below from reading an
  // absent or short vector.
  ASSERT_TRUE(figures.has_value()) << format;
  ASSERT_EQ(figures->size(), 10u);
  // Holds for the tests of the automated run too, since each child goes through the three runs
  // whichever of them is checked.
  EXPECT_GE((*figures)[9], 3.0) << format << ": loads that ran beside the blocks";
  const char* runs[3] = {"steady", "automated", "beside a load"};
  for (int r = 0; r < 3; ++r) {
    // For r = 2 this points at figure 6, so f[0] to f[2] are figures 6, 7 and 8.
    const double* f = figures->data() + 3 * r;
    std::printf("%s %s: %.0f allocations, %.0f blocking calls, longest block %.2f ms (%.0f loads beside)\n", format,
                runs[r], f[0], f[1], f[2] * 1e3, (*figures)[9]);
    // An unchecked run has been printed by now, so a failure in one test can be compared with the
    // other runs in its output.
    if (std::find(checked.begin(), checked.end(), r) == checked.end()) continue;
    EXPECT_EQ(f[0], 0.0) << format << " " << runs[r] << ": allocations on the audio thread";
    EXPECT_EQ(f[1], 0.0) << format << " " << runs[r] << ": blocking calls on the audio thread";
  }
}

// The child returns only numbers; the expectations are made on them by the calling test.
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
  // Without the hook nothing would be counted, and the zeros expected below would prove nothing.
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  Expect(VST2Runs(), "VST 2.4", {0, 2});
}

TEST(ProductRealTimeProbe, VST2AutomatedBlocksNeitherAllocateNorBlock) {
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  // Run 1 has a test of its own, so a failure under automation is told apart from one in steady
  // blocks or beside a load.
  Expect(VST2Runs(), "VST 2.4", {1});
}

// A VST 3 host's blocks, made before the probe counts: the harness's own Process makes its block.
struct VST3Blocks {
  // Keeps a reference to the plug-in, which must outlive this object. Everything that allocates is
  // done here, before any run is marked.
  explicit VST3Blocks(VST3Product& plugin) : plugin(plugin), block(kFrames) {
    // The input is filled once, alike on both channels, and serves for every block.
    block.FillInput([](std::int32_t, std::int32_t i) { return 0.5f * std::sin(0.13f * static_cast<float>(i)); });
    // Sized once and not grown afterwards, so the pointers handed to Process stay valid.
    changes.resize(kBlocks);
    for (int b = 0; b < kBlocks; ++b) {
      for (std::int32_t row = 0; row < 8; ++row) {
        const double value = 0.5 + 0.4 * std::sin(0.05 * b + row);
        // Two points with the same value, at the start and at sample 128 of 256, so a block
        // carries a change in its middle as well as at its start.
        changes[static_cast<std::size_t>(b)].Add(plugin.Id(row * 37 + 1), {{0, value}, {kFrames / 2, value}});
      }
    }
  }
  void Process(vst3::IParameterChanges* points) {
    // Assigned on every call, null included, because the block data is reused and would otherwise
    // still carry the last block's points.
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
    // Indexing without a modulo is in range only because this run passes no extra condition and so
    // ends at kBlocks.
    add(Blocks([&](int i) { blocks.Process(&blocks.changes[static_cast<std::size_t>(i)]); }));
    std::atomic<bool> loading{true};
    std::atomic<int> loads{0};
    std::thread loader([&] {
      while (loading.load()) {
        // Runs on the unmarked loader thread, so the load's own allocations are not what the test
        // looks for; the blocks beside it are.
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

// The rows whose moves ask for storage the blocks may not make: band types (steeper filters) and
// detector times (longer windows), with a few plain rows.
template <class Plugin>
std::vector<std::int32_t> StorageRows(Plugin& plugin) {
  std::vector<std::int32_t> rows;
  for (std::int32_t i = 0; i < plugin.Count(); ++i) {
    const std::string name = plugin.Name(i);
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test.
    if (name.rfind("Type", 0) == 0 || name.rfind("RMSLength", 0) == 0 || name.rfind("PeakHold", 0) == 0) {
      rows.push_back(i);
    }
  }
  // Plain rows 2, 43, 84 and so on fill the list up to 64 entries, or add none if the names
  // already gave that many. With more than two rows in the plug-in the list is not empty, which
  // the callers need because they take an index modulo its size.
  for (std::int32_t row = 2; row < plugin.Count() && rows.size() < 64; row += 41) rows.push_back(row);
  return rows;
}

// The host's own thread beside automated blocks: it sets rows that need storage and runs the
// interface timer, whose storage step makes that storage, while the audio thread's blocks are
// counted. Figures: allocations, blocking calls, longest block, storage steps, host sets.
template <class Automate, class HostStep>
std::vector<double> BesideTheHost(Automate&& automate, HostStep&& hostStep) {
  std::atomic<bool> running{true};
  std::atomic<int> steps{0};
  std::atomic<int> sets{0};
  std::thread host([&] {
    for (int i = 0; running.load(); ++i) {
      // The callable returns true only for a turn that it counts as a storage step; each turn
      // counts as a set.
      if (hostStep(i)) ++steps;
      ++sets;
      // Paces the host thread to at most about a thousand turns a second; the timer conditions in
      // the callables build on this.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // Blocks go on until the storage step has run often beside them.
  const Run run = Blocks(automate, [&] { return steps.load() < 5; });
  running.store(false);
  // The join comes before the counts are read and before the atomics go out of scope.
  host.join();
  return {static_cast<double>(run.allocations), static_cast<double>(run.blocking), run.longest,
          static_cast<double>(steps.load()), static_cast<double>(sets.load())};
}

void ExpectBesideTheHost(const std::optional<std::vector<double>>& figures, const char* format) {
  ASSERT_TRUE(figures.has_value()) << format;
  ASSERT_EQ(figures->size(), 5u);
  const std::vector<double>& f = *figures;
  std::printf("%s automated beside host sets and the storage step: %.0f allocations, %.0f blocking calls, longest "
              "block %.2f ms (%.0f storage steps, %.0f host sets)\n",
              format, f[0], f[1], f[2] * 1e3, f[3], f[4]);
  // Fails when the blocks reached their cap before five steps, so that zero counts from a run
  // without the storage step do not pass.
  EXPECT_GE(f[3], 5.0) << format << ": storage steps beside the blocks";
  EXPECT_EQ(f[0], 0.0) << format << ": allocations on the audio thread";
  EXPECT_EQ(f[1], 0.0) << format << ": blocking calls on the audio thread";
}

TEST(ProductRealTimeProbe, VST2AutomatedBlocksBesideHostSetsAndTheStorageStepNeitherAllocateNorBlock) {
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  ExpectBesideTheHost(InChild([] {
                        ProductLibrary library;
                        VST2Product plugin(library);
                        for (int i = 0; i < 8; ++i) plugin.Process(kFrames);
                        const std::vector<std::int32_t> rows = StorageRows(plugin);
                        // Only the host thread reads and writes this once it has started, so it
                        // needs no atomic.
                        auto last = std::chrono::steady_clock::now();
                        return BesideTheHost(
                            [&](int i) {
                              for (std::int32_t row = 0; row < 8; ++row) {
                                plugin.Set(row * 37 + 1, 0.5f + 0.4f * std::sin(0.05f * i + row));
                              }
                              // The automation moves rows that need storage too.
                              plugin.Set(rows[static_cast<std::size_t>(i) % rows.size()],
                                         std::fmod(0.61f * static_cast<float>(i), 1.0f));
                              plugin.Process(kFrames);
                            },
                            [&](int i) {
                              // Both threads walk the same list with their own counters and
                              // different strides: at step 2 the host sets 0.74 where the
                              // automation sets 0.22.
                              const std::int32_t row = rows[static_cast<std::size_t>(i) % rows.size()];
                              plugin.Set(row, std::fmod(0.37f * static_cast<float>(i), 1.0f));
                              // The host's idle call drives the interface timer at most every 100 ms.
                              plugin.effect->dispatcher(plugin.effect, vst2::kEditIdle, 0, 0, nullptr, 0.0f);
                              const auto now = std::chrono::steady_clock::now();
                              // The idle call is made on each turn, but a step is counted only
                              // after 110 ms, longer than the timer's 100 ms period. Five steps
                              // therefore take at least 550 ms, and fast blocks run on past
                              // kBlocks.
                              if (now - last < std::chrono::milliseconds(110)) return false;
                              last = now;
                              return true;
                            });
                      }),
                      "VST 2.4");
}

TEST(ProductRealTimeProbe, VST3AutomatedBlocksBesideHostSetsAndTheStorageStepNeitherAllocateNorBlock) {
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  ExpectBesideTheHost(InChild([] {
                        ProductLibrary library;
                        VST3Product plugin(library);
                        VST3Blocks blocks(plugin);
                        // The automation moves rows that need storage too, in the blocks.
                        const std::vector<std::int32_t> rows = StorageRows(plugin);
                        for (int b = 0; b < kBlocks; ++b) {
                          const std::int32_t row = rows[static_cast<std::size_t>(b) % rows.size()];
                          const double value = std::fmod(0.61 * b, 1.0);
                          // Added to the prepared lists before the probe starts, beside the eight
                          // rows the constructor put there.
                          blocks.changes[static_cast<std::size_t>(b)].Add(plugin.Id(row), {{0, value}});
                        }
                        for (int i = 0; i < 8; ++i) blocks.Process(nullptr);
                        return BesideTheHost(
                            [&](int i) {
                              // This run can go past kBlocks while it waits for storage steps, so
                              // the lists are reused: block 1000 plays list 0 again.
                              blocks.Process(&blocks.changes[static_cast<std::size_t>(i) % blocks.changes.size()]);
                            },
                            [&](int i) {
                              const std::int32_t row = rows[static_cast<std::size_t>(i) % rows.size()];
                              plugin.controller->setParamNormalized(plugin.Id(row), std::fmod(0.37 * i, 1.0));
                              // The run loop's timer, on the host's thread.
                              if (i % 20 != 0) return false;
                              // Ticks on turns 0, 20, 40, 60 and 80 make up the five steps that
                              // the blocks wait for.
                              plugin.host.Tick();
                              return true;
                            });
                      }),
                      "VST 3");
}

// Automated blocks beside a thread that asks for the latency and the tail in a loop and one that
// sets band gains as a host's own editor does; dry tells whether a block's output is its input.
// Figures: allocations, blocking calls, longest block, queries, sets, dry blocks.
template <class Automate, class Query, class Set, class Dry>
std::vector<double> BesideQueriesAndSets(Automate&& automate, Query&& query, Set&& set, Dry&& dry) {
  std::atomic<bool> running{true};
  std::atomic<int> queries{0};
  std::atomic<int> sets{0};
  std::thread querying([&] {
    // Loops without a sleep, so that queries fall as densely as possible beside the blocks.
    while (running.load()) {
      query();
      ++queries;
    }
  });
  std::thread setting([&] {
    for (int i = 0; running.load(); ++i) {
      set(i);
      ++sets;
    }
  });
  int dryBlocks = 0;
  // No extra condition is passed, so the run has exactly kBlocks blocks and the VST 3 caller can
  // index its lists by block number.
  const Run run = Blocks([&](int i) {
    automate(i);
    // Compared at once, because the next block overwrites the output. The comparison runs on the
    // marked thread and inside the measured time, so it must not allocate, and it adds to the
    // longest block.
    if (dry()) ++dryBlocks;
  });
  running.store(false);
  querying.join();
  setting.join();
  return {static_cast<double>(run.allocations), static_cast<double>(run.blocking), run.longest,
          static_cast<double>(queries.load()), static_cast<double>(sets.load()), static_cast<double>(dryBlocks)};
}

// Whether a block's output is its input, sample for sample, on both channels.
bool SameSamples(const std::vector<float>* in, const std::vector<float>* out) {
  // Needs at least kFrames samples in each of the two vectors. The comparison is exact, so a
  // single differing sample makes the block count as processed.
  for (int c = 0; c < 2; ++c)
    for (std::int32_t i = 0; i < kFrames; ++i)
      if (in[c][static_cast<std::size_t>(i)] != out[c][static_cast<std::size_t>(i)]) return false;
  return true;
}

// The band gains, continuous rows of the equalizer modules.
template <class Plugin>
std::vector<std::int32_t> GainRows(Plugin& plugin) {
  // The callers take an index modulo the size of this list, so at least one name has to match.
  std::vector<std::int32_t> rows;
  for (std::int32_t i = 0; i < plugin.Count(); ++i) {
    if (plugin.Name(i).rfind("Gain", 0) == 0) rows.push_back(i);
  }
  return rows;
}

void ExpectBesideQueriesAndSets(const std::optional<std::vector<double>>& figures, const char* format) {
  ASSERT_TRUE(figures.has_value()) << format;
  ASSERT_EQ(figures->size(), 6u);
  const std::vector<double>& f = *figures;
  std::printf("%s automated beside latency and tail queries and sets: %.0f allocations, %.0f blocking calls, %.0f dry "
              "blocks, longest block %.2f ms (%.0f queries, %.0f sets)\n",
              format, f[0], f[1], f[5], f[2] * 1e3, f[3], f[4]);
  // This relies on a signal at the input: silence in and silence out would count as a dry block as
  // well.
  EXPECT_EQ(f[5], 0.0) << format << ": blocks through the bypass that no bypass asked for";
  EXPECT_GT(f[3], 0.0) << format << ": queries beside the blocks";
  EXPECT_GT(f[4], 0.0) << format << ": sets beside the blocks";
  EXPECT_EQ(f[0], 0.0) << format << ": allocations on the audio thread";
  EXPECT_EQ(f[1], 0.0) << format << ": blocking calls on the audio thread";
}

TEST(ProductRealTimeProbe, VST2AutomatedBlocksBesideLatencyQueriesAndSetsNeitherAllocateNorBlock) {
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  ExpectBesideQueriesAndSets(InChild([] {
                               ProductLibrary library;
                               VST2Product plugin(library);
                               for (int i = 0; i < 8; ++i) plugin.Process(kFrames);
                               const std::vector<std::int32_t> gains = GainRows(plugin);
                               return BesideQueriesAndSets(
                                   [&](int i) {
                                     for (std::int32_t row = 0; row < 8; ++row) {
                                       // The same automation as in the plain automated run, so the
                                       // queries and sets on the other threads are what this test
                                       // adds.
                                       plugin.Set(row * 37 + 1, 0.5f + 0.4f * std::sin(0.05f * i + row));
                                     }
                                     plugin.Process(kFrames);
                                   },
                                   [&] { plugin.effect->dispatcher(plugin.effect, vst2::kGetTailSize, 0, 0, nullptr, 0.0f); },
                                   [&](int i) {
                                     // Even steps set 0.55 and odd steps 0.45, while the
                                     // automation runs on the audio thread.
                                     plugin.Set(gains[static_cast<std::size_t>(i) % gains.size()], (i & 1) != 0 ? 0.45f : 0.55f);
                                   },
                                   [&] { return SameSamples(plugin.in, plugin.out); });
                             }),
                             "VST 2.4");
}

TEST(ProductRealTimeProbe, VST3AutomatedBlocksBesideLatencyQueriesAndSetsNeitherAllocateNorBlock) {
  if (!RealTimeProbe::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  ExpectBesideQueriesAndSets(InChild([] {
                               ProductLibrary library;
                               VST3Product plugin(library);
                               VST3Blocks blocks(plugin);
                               for (int i = 0; i < 8; ++i) blocks.Process(nullptr);
                               std::vector<vst3::ParamID> ids;
                               // The ids are looked up before the threads start, so the setting
                               // thread makes nothing but the controller call.
                               for (std::int32_t row : GainRows(plugin)) ids.push_back(plugin.Id(row));
                               return BesideQueriesAndSets(
                                   [&](int i) { blocks.Process(&blocks.changes[static_cast<std::size_t>(i)]); },
                                   [&] {
                                     // The answers are dropped; what matters is that the calls run
                                     // while a block is being processed.
                                     plugin.processor->getLatencySamples();
                                     plugin.processor->getTailSamples();
                                   },
                                   [&](int i) {
                                     plugin.controller->setParamNormalized(ids[static_cast<std::size_t>(i) % ids.size()],
                                                                           (i & 1) != 0 ? 0.45 : 0.55);
                                   },
                                   [&] { return SameSamples(blocks.block.in, blocks.block.out); });
                             }),
                             "VST 3");
}

}  // namespace
