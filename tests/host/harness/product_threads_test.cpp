#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProductHarness.h"

// The threads a host runs beside its audio thread, over the released library: one that asks for
// the latency and the tail in a loop, one that sets rows as fast as it can. Neither may cost the
// audio thread a point of its automation, play a block dry or push the output far beyond what the
// same settings play at rest.
namespace {

constexpr int kThreadedBlocks = 1000;
constexpr std::int32_t kThreadedFrames = 256;
constexpr float kSine = 0.5f;  // −6 dBFS
// Blocks stopped this long are stopped for the plug-in (a little under its own wait, so that a
// stall the plug-in counts is always seen here).
constexpr std::chrono::milliseconds kBlocksStopped{1000};


// The automated row's point of block b: never the same twice running, and away from the middle,
// where a gain row may be unity and a block could equal its input by right.
double PointOf(int b) { return 0.1 + 0.3 * static_cast<double>((b * 37) % 100) / 100.0; }

struct Figures {
  double lost = 0;
  double dry = 0;
  double peak = 0;
  double rest = 0;
  double sideCalls = 0;
  // Reads that answered 0, which no point sends: a host's read that found the table busy.
  double unread = 0;
  // Reads that answered a loaded state's value while a load overlapped the block: the load may
  // have come after the point, and then its value is the right answer.
  double loaded = 0;
  // Dry blocks of a load that began while this thread had played no block for longer than the
  // plug-in waits before it takes blocks for stopped (a starved machine): such a load holds the
  // blocks' locks, as it may.
  double dryAfterStall = 0;
  std::vector<double> AsVector() const { return {lost, dry, peak, rest, sideCalls, unread, loaded, dryAfterStall}; }
  static Figures From(const std::vector<double>& f) { return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]}; }
};

template <class Block>
struct Tally {
  Figures figures;
  double previousPoint = -1.0;
  // One block's outcome: the value the row reads after it, and whether its output is its input.
  void Take(double sent, double read, const Block& block, std::optional<double> loadedValue = std::nullopt,
            bool afterStall = false) {
    // A read nearer the previous point than the sent one is a point the block never took.
    if (read == 0.0) {
      ++figures.unread;
    } else if (previousPoint >= 0.0 && std::fabs(read - sent) > std::fabs(read - previousPoint)) {
      if (loadedValue && std::fabs(read - *loadedValue) < 1e-6) {
        ++figures.loaded;
      } else {
        ++figures.lost;
      }
    }
    previousPoint = sent;
    bool same = true;
    for (int c = 0; c < 2; ++c) {
      for (std::int32_t i = 0; i < kThreadedFrames; ++i) {
        const float out = block.Out(c)[i];
        if (out != block.In(c)[i]) same = false;
        figures.peak = std::max(figures.peak, std::isfinite(out) ? std::fabs(static_cast<double>(out)) : 1e30);
      }
    }
    if (same) ++(afterStall ? figures.dryAfterStall : figures.dry);
  }
};

// The rows whose names start with prefix and hold one of the words (any row with no words).
template <class Plugin>
std::vector<std::int32_t> RowsNamed(Plugin& plugin, const std::string& prefix, const std::vector<std::string>& words = {}) {
  std::vector<std::int32_t> rows;
  for (std::int32_t i = 0; i < plugin.Count(); ++i) {
    const std::string name = plugin.Name(i);
    const bool held = words.empty() || std::any_of(words.begin(), words.end(), [&](const std::string& word) {
                        return name.find(word) != std::string::npos;
                      });
    if (name.rfind(prefix, 0) == 0 && held) rows.push_back(i);
  }
  return rows;
}

// The band gains the setting thread moves between two values: the bands of the three dynamic
// equalizers ("Side", "Pellary 1", "Magic"), whose sets make the storage step exchange their
// storage. Every gain row of the product at once would stack some forty boosts of up to 7.2 dB on
// the sine's frequency and play it some 60 dB over full scale at rest, where a bound relative to
// the rest means nothing; these move it by a few dB.
template <class Plugin>
std::vector<std::int32_t> FloodedGains(Plugin& plugin) {
  return RowsNamed(plugin, "Gain", {"(Side", "Magic", "Pellary"});
}

// A VST 2.4 instance driven as a host's audio thread does: the point set between blocks, then the
// block.
struct VST2Road {
  explicit VST2Road(const ProductLibrary& library) : plugin(library) {}
  void Block(std::int32_t row, double value) {
    plugin.Set(row, static_cast<float>(value));
    plugin.Process(kThreadedFrames, kSine);
  }
  double Read(std::int32_t row) { return plugin.Get(row); }
  const float* In(int c) const { return plugin.in[c].data(); }
  const float* Out(int c) const { return plugin.out[c].data(); }
  void Query() {
    plugin.effect->dispatcher(plugin.effect, vst2::kGetTailSize, 0, 0, nullptr, 0.0f);
    delay.store(plugin.effect->initialDelay, std::memory_order_relaxed);
  }
  // Another thread's set, as hosts make when a user moves a control in their generic editor.
  void SetFromAnotherThread(std::int32_t row, double value) { plugin.Set(row, static_cast<float>(value)); }
  void SetAtRest(std::int32_t row, double value) { plugin.Set(row, static_cast<float>(value)); }
  void Rest() { plugin.Process(kThreadedFrames, kSine); }
  std::int32_t Count() { return plugin.Count(); }
  std::string Name(std::int32_t i) { return plugin.Name(i); }
  Bytes Save() { return plugin.Save(); }
  bool Load(const Bytes& state) { return plugin.Load(state); }
  // The first idle call takes the update step over from the library's timer thread: from then on
  // it runs only when TimerStep asks.
  void HoldTimer() { plugin.Idle(); }
  void TimerStep() {
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    plugin.Idle();
  }
  VST2Product plugin;
  std::atomic<std::int32_t> delay{0};
};

// A VST 3 instance: the point in the block's parameter changes, at its start.
struct VST3Road {
  explicit VST3Road(const ProductLibrary& library) : plugin(library), block(kThreadedFrames) {
    block.FillInput([](std::int32_t, std::int32_t) { return 0.0f; });
  }
  void Block(std::int32_t row, double value) {
    FillSine();
    changes.queues.clear();
    {
      const std::lock_guard<std::mutex> hold(pendingLock);
      for (const auto& [id, set] : pending) changes.Add(id, {{0, set}});
      pending.clear();
    }
    changes.Add(plugin.Id(row), {{0, value}});
    block.data.inputParameterChanges = &changes;
    plugin.processor->process(&block.data);
  }
  double Read(std::int32_t row) { return plugin.controller->getParamNormalized(plugin.Id(row)); }
  const float* In(int c) const { return block.in[c].data(); }
  const float* Out(int c) const { return block.out[c].data(); }
  void Query() {
    plugin.processor->getLatencySamples();
    plugin.processor->getTailSamples();
  }
  // The controller's set from the host's GUI thread, which the host hands to the processor in the
  // next block's parameter changes: the last value of each row.
  void SetFromAnotherThread(std::int32_t row, double value) {
    const vst3::ParamID id = plugin.Id(row);
    plugin.controller->setParamNormalized(id, value);
    const std::lock_guard<std::mutex> hold(pendingLock);
    pending[id] = value;
  }
  void SetAtRest(std::int32_t row, double value) { plugin.Set(row, static_cast<float>(value)); }
  void Rest() {
    FillSine();
    block.data.inputParameterChanges = nullptr;
    plugin.processor->process(&block.data);
  }
  void FillSine() {
    for (int c = 0; c < 2; ++c) {
      for (std::int32_t i = 0; i < kThreadedFrames; ++i) {
        block.in[c][static_cast<std::size_t>(i)] = kSine * static_cast<float>(std::sin(phase + 2.0 * M_PI * 997.0 * i / 48000.0));
      }
    }
    phase += 2.0 * M_PI * 997.0 * kThreadedFrames / 48000.0;
  }
  std::int32_t Count() { return plugin.Count(); }
  std::string Name(std::int32_t i) { return plugin.Name(i); }
  Bytes Save() { return plugin.Save(); }
  bool Load(const Bytes& state) { return plugin.Load(state); }
  // The run loop's timer runs only when the host ticks it.
  void HoldTimer() {}
  void TimerStep() { plugin.host.Tick(); }
  VST3Product plugin;
  StereoBlock block;
  FakeParameterChanges changes;
  std::mutex pendingLock;
  std::map<vst3::ParamID, double> pending;
  double phase = 0.0;
};

// The loudest the settings the run passes through play at rest: the automated row at its
// highest point, the band gains at either of their two values.
template <class Road>
double RestPeak(const ProductLibrary& library, std::int32_t automated, const std::vector<std::int32_t>& gains) {
  double rest = 0.0;
  for (double gain : {0.35, 0.65}) {
    Road road(library);
    road.SetAtRest(automated, 0.4);
    for (std::int32_t row : gains) road.SetAtRest(row, gain);
    for (int b = 0; b < 40; ++b) road.Rest();
    for (int b = 0; b < 20; ++b) {
      road.Rest();
      for (int c = 0; c < 2; ++c)
        for (std::int32_t i = 0; i < kThreadedFrames; ++i) rest = std::max(rest, std::fabs(static_cast<double>(road.Out(c)[i])));
    }
  }
  return rest;
}

enum class Side { Queries, Sets, QueriesAndSets, Loads };

// Loads from another thread beside the blocks of this one: which loads a block overlapped, and
// which may have taken the blocks for stopped, those begun before a block that came more than
// kBlocksStopped after the one before it.
class LoadWatch {
 public:
  template <class Load>
  void Run(Load&& load) {
    begun.fetch_add(1);
    load();
    ended.fetch_add(1);
  }
  // At a block's start, on the blocks' thread: the loads ended before it.
  std::int64_t BlockStarts() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastBlock > kBlocksStopped) begunBeforeStall = begun.load();
    lastBlock = now;
    return ended.load();
  }
  bool Overlapped(std::int64_t endedBefore) const { return begun.load() > endedBefore; }
  bool MayPlayDry(std::int64_t endedBefore) const { return endedBefore < begunBeforeStall; }

 private:
  std::atomic<std::int64_t> begun{0};
  std::atomic<std::int64_t> ended{0};
  std::chrono::steady_clock::time_point lastBlock = std::chrono::steady_clock::now();
  std::int64_t begunBeforeStall = 0;
};

// kThreadedBlocks automated blocks beside the side thread, counted.
template <class Road>
std::vector<double> RunBeside(Side side) {
  ProductLibrary library;
  Road road(library);
  const std::vector<std::int32_t> outputs = RowsNamed(road, "Output");
  const std::vector<std::int32_t> gains = FloodedGains(road);
  if (outputs.empty() || gains.empty()) return {};
  const std::int32_t automated = outputs.front();
  for (int b = 0; b < 8; ++b) road.Block(automated, PointOf(b));
  const Bytes state = side == Side::Loads ? road.Save() : Bytes();
  const double stateValue = road.Read(automated);
  std::atomic<bool> running{true};
  std::atomic<double> calls{0};
  LoadWatch loads;
  const auto beside = [&](bool queries) {
    return std::thread([&, queries] {
      for (std::int64_t i = 0; running.load(std::memory_order_relaxed); ++i) {
        if (side == Side::Loads) {
          loads.Run([&] { road.Load(state); });
        } else if (queries) {
          road.Query();
        } else {
          road.SetFromAnotherThread(gains[static_cast<std::size_t>(i) % gains.size()], (i / gains.size()) % 2 == 0 ? 0.35 : 0.65);
        }
        calls.fetch_add(1);
      }
    });
  };
  std::vector<std::thread> threads;
  if (side != Side::Sets) threads.push_back(beside(true));
  if (side == Side::Sets || side == Side::QueriesAndSets) threads.push_back(beside(false));
  Tally<Road> tally;
  for (int b = 0; b < kThreadedBlocks; ++b) {
    const double point = PointOf(b + 8);
    const std::int64_t endedBefore = loads.BlockStarts();
    road.Block(automated, point);
    const double read = road.Read(automated);
    // A load not ended when the point was sent and begun before the read may follow the point.
    tally.Take(point, read, road, loads.Overlapped(endedBefore) ? std::optional<double>(stateValue) : std::nullopt,
               loads.MayPlayDry(endedBefore));
  }
  running.store(false);
  for (std::thread& thread : threads) thread.join();
  tally.figures.sideCalls = calls.load();
  const bool sets = side == Side::Sets || side == Side::QueriesAndSets;
  tally.figures.rest = RestPeak<Road>(library, automated, sets ? gains : std::vector<std::int32_t>{});
  return tally.figures.AsVector();
}

void Expect(const std::optional<std::vector<double>>& result, const char* what) {
  ASSERT_TRUE(result.has_value()) << what;
  ASSERT_EQ(result->size(), 8u) << what << ": the product has an \"Output\" row and band gains";
  const Figures f = Figures::From(*result);
  std::printf("%s: %.0f of %d points lost, %.0f dry blocks, peak %+.1f dBFS against %+.1f at rest (%.0f calls beside, "
              "%.0f reads found the table busy)\n",
              what, f.lost, kThreadedBlocks, f.dry, Decibels(f.peak), Decibels(f.rest), f.sideCalls, f.unread);
  EXPECT_GT(f.sideCalls, 0.0) << what;
  EXPECT_EQ(f.lost, 0.0) << what << ": points lost";
  EXPECT_EQ(f.dry, 0.0) << what << ": blocks played dry";
  EXPECT_EQ(f.unread, 0.0) << what << ": reads that found the table busy";
  // A bound relative to the rest means something only while the rest is near the input.
  EXPECT_LE(std::fabs(Decibels(f.rest) - Decibels(kSine)), 6.0) << what << ": the settings at rest play far from the input";
  EXPECT_LE(f.peak, 4.0 * f.rest) << what << ": more than 12 dB over the settings at rest";
}

TEST(ProductThreads, VST3BlocksBesideLatencyAndTailQueriesKeepEveryPoint) {
  Expect(InChild([] { return RunBeside<VST3Road>(Side::Queries); }), "VST 3 beside latency and tail queries");
}

TEST(ProductThreads, VST2BlocksBesideLatencyAndTailQueriesKeepEveryPoint) {
  Expect(InChild([] { return RunBeside<VST2Road>(Side::Queries); }), "VST 2.4 beside tail queries");
}

// The band gains the sets move make the storage step exchange the bands' storage while blocks
// run: the exchange happens at a block's start, so no block of the module meets its lock.
TEST(ProductThreads, VST2BlocksBesideSetsFromAnotherThreadKeepEveryPoint) {
  Expect(InChild([] { return RunBeside<VST2Road>(Side::Sets); }), "VST 2.4 beside sets from another thread");
}

TEST(ProductThreads, VST3BlocksBesideControllerSetsKeepEveryPoint) {
  Expect(InChild([] { return RunBeside<VST3Road>(Side::Sets); }), "VST 3 beside controller sets");
}

TEST(ProductThreads, VST2BlocksBesideTailQueriesAndSetsFromAnotherThreadKeepEveryPoint) {
  Expect(InChild([] { return RunBeside<VST2Road>(Side::QueriesAndSets); }), "VST 2.4 beside tail queries and sets");
}

TEST(ProductThreads, VST3BlocksBesideLatencyAndTailQueriesAndControllerSetsKeepEveryPoint) {
  Expect(InChild([] { return RunBeside<VST3Road>(Side::QueriesAndSets); }), "VST 3 beside queries and controller sets");
}

// A thread loading a state in a loop beside automated blocks (as a host restores a preset while
// playing): every read of the automated row answers its block's point, or the loaded value of a
// load that may have followed it, never the 0 of a busy table, and no block plays dry but those
// of a load begun while the blocks had stopped (this thread starved for a second), which may hold
// the blocks' locks.
template <class Road>
void ExpectReadsBesideLoads(const char* what) {
  const std::optional<std::vector<double>> result = InChild([] { return RunBeside<Road>(Side::Loads); });
  ASSERT_TRUE(result.has_value()) << what;
  ASSERT_EQ(result->size(), 8u) << what;
  const Figures f = Figures::From(*result);
  std::printf("%s beside loads: %.0f of %d points lost, %.0f answered by a load that may have followed the point, "
              "%.0f dry blocks (and %.0f beside loads begun while the blocks had stopped), %.0f reads answered 0 "
              "(%.0f loads)\n",
              what, f.lost, kThreadedBlocks, f.loaded, f.dry, f.dryAfterStall, f.unread, f.sideCalls);
  EXPECT_GT(f.sideCalls, 0.0) << what;
  EXPECT_EQ(f.lost, 0.0) << what << ": points lost beside the loads";
  EXPECT_EQ(f.unread, 0.0) << what << ": reads that answered 0 while a load held the table";
  EXPECT_EQ(f.dry, 0.0) << what << ": blocks played dry beside the loads";
}

TEST(ProductThreads, VST2ReadsBesideLoadsAnswerAValue) { ExpectReadsBesideLoads<VST2Road>("VST 2.4"); }

TEST(ProductThreads, VST3ReadsBesideLoadsAnswerAValue) { ExpectReadsBesideLoads<VST3Road>("VST 3"); }

template <class Road>
void Rewind(Road& road) {
  if constexpr (requires { road.phase; }) {
    road.phase = 0.0;
  } else {
    road.plugin.phase = 0.0;
  }
}

template <class Road>
std::vector<float> RenderFromTheStart(Road& road, int blocks) {
  Rewind(road);
  std::vector<float> samples;
  for (int b = 0; b < blocks; ++b) {
    road.Rest();
    for (int c = 0; c < 2; ++c) samples.insert(samples.end(), road.Out(c), road.Out(c) + kThreadedFrames);
  }
  return samples;
}

// The largest difference between a render and a reference, from their sample from on, against
// the reference's peak there.
double LargestDifference(const std::vector<float>& a, const std::vector<float>& reference, std::size_t from) {
  if (a.size() != reference.size() || a.size() <= from) return 1e30;
  double largest = 0.0;
  double peak = 0.0;
  for (std::size_t i = from; i < a.size(); ++i) {
    largest = std::max(largest, std::fabs(static_cast<double>(a[i]) - reference[i]));
    peak = std::max(peak, std::fabs(static_cast<double>(reference[i])));
  }
  return peak > 0.0 ? largest / peak : 1e30;
}

// A state ("Output" at 0.3) loaded three times from another thread beside
// blocks played back to back. Figures: the blocks played beside the loads, those of them that
// came out dry, whether the loads took, and the largest difference against the peak, once the
// renders settle, between the loaded instance and a new one given the state, and between the
// state played before and the loaded one (which shows the first figure means something).
template <class Road>
std::vector<double> LoadedBesideBlocks() {
  constexpr int kRenderBlocks = 60;
  constexpr std::size_t kSettled = 2 * kThreadedFrames * (kRenderBlocks / 2);
  ProductLibrary library;
  Bytes state;
  {
    Road source(library);
    source.HoldTimer();
    const std::vector<std::int32_t> outputs = RowsNamed(source, "Output");
    if (outputs.empty()) return {};
    source.SetAtRest(outputs.front(), 0.3);
    for (int b = 0; b < 8; ++b) source.Rest();
    state = source.Save();
  }
  Road road(library);
  road.HoldTimer();
  for (int b = 0; b < 8; ++b) road.Rest();
  Road before(library);
  before.HoldTimer();
  const std::vector<float> played = RenderFromTheStart(before, kRenderBlocks);
  // The instance's blocks go on, as a host's do while another instance plays.
  road.Rest();
  std::atomic<bool> loading{true};
  bool loaded = true;
  LoadWatch loads;
  std::thread loader([&] {
    for (int i = 0; i < 3; ++i) loads.Run([&] { loaded = road.Load(state) && loaded; });
    loading.store(false);
  });
  double blocks = 0;
  double dry = 0;
  double dryAfterStall = 0;
  while (loading.load()) {
    const std::int64_t endedBefore = loads.BlockStarts();
    road.Rest();
    ++blocks;
    bool same = true;
    for (int c = 0; c < 2; ++c) {
      for (std::int32_t i = 0; i < kThreadedFrames; ++i) same = same && road.Out(c)[i] == road.In(c)[i];
    }
    if (same) ++(loads.MayPlayDry(endedBefore) ? dryAfterStall : dry);
  }
  loader.join();
  const std::vector<float> after = RenderFromTheStart(road, kRenderBlocks);
  Road fresh(library);
  fresh.HoldTimer();
  if (!fresh.Load(state)) loaded = false;
  const std::vector<float> given = RenderFromTheStart(fresh, kRenderBlocks);
  return {blocks, dry, loaded ? 1.0 : 0.0, LargestDifference(after, given, kSettled), LargestDifference(played, given, kSettled),
          dryAfterStall};
}

template <class Road>
void ExpectLoadedBesideBlocks(const char* what) {
  const std::optional<std::vector<double>> result = InChild([] { return LoadedBesideBlocks<Road>(); });
  ASSERT_TRUE(result.has_value()) << what;
  ASSERT_EQ(result->size(), 6u) << what << ": the product has an \"Output\" row";
  const std::vector<double>& f = *result;
  std::printf("%s: %.0f of %.0f blocks beside three loads dry (and %.0f beside loads begun while the blocks had stopped); "
              "settled, the largest difference from a new instance given the state %+.1f dB of its peak, between the "
              "states %+.1f dB\n",
              what, f[1], f[0], f[5], Decibels(f[3]), Decibels(f[4]));
  EXPECT_EQ(f[2], 1.0) << what << ": the loads";
  EXPECT_GT(f[0], 0.0) << what << ": blocks beside the loads";
  EXPECT_EQ(f[1], 0.0) << what << ": blocks played dry beside the loads";
  EXPECT_LT(f[3], 1e-4) << what << ": the loaded instance plays otherwise than a new one given the state";
  EXPECT_GT(f[4], 1e-2) << what << ": the states play alike";
}

TEST(ProductThreads, VST2StateLoadedBesideBlocksPlaysNoBlockDryAndSoundsAsSaved) {
  ExpectLoadedBesideBlocks<VST2Road>("VST 2.4");
}

TEST(ProductThreads, VST3StateLoadedBesideBlocksPlaysNoBlockDryAndSoundsAsSaved) {
  ExpectLoadedBesideBlocks<VST3Road>("VST 3");
}

// Fresh instances loaded with one saved state ("Output" at 0.3, as a reopened session has it):
// one renders at once, the other after the interface timer's storage step. Figures: the samples
// that differ, the largest difference, and whether the loads took.
template <class Road>
std::vector<double> LoadedRenders() {
  ProductLibrary library;
  Bytes state;
  {
    Road source(library);
    const std::vector<std::int32_t> outputs = RowsNamed(source, "Output");
    if (outputs.empty()) return {};
    source.SetAtRest(outputs.front(), 0.3);
    for (int b = 0; b < 8; ++b) source.Rest();
    source.TimerStep();
    state = source.Save();
  }
  const auto render = [&](bool step) {
    Road road(library);
    road.HoldTimer();
    std::vector<float> samples;
    if (!road.Load(state)) return samples;
    if (step) road.TimerStep();
    for (int b = 0; b < 40; ++b) {
      road.Rest();
      samples.insert(samples.end(), road.Out(0), road.Out(0) + kThreadedFrames);
    }
    return samples;
  };
  const std::vector<float> first = render(false);
  const std::vector<float> stepped = render(true);
  if (first.empty() || first.size() != stepped.size()) return {0.0, 0.0, 0.0};
  double differing = 0;
  double largest = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i] != stepped[i]) ++differing;
    largest = std::max(largest, std::fabs(static_cast<double>(first[i]) - stepped[i]));
  }
  return {differing, largest, 1.0};
}

void ExpectSameRenders(const std::optional<std::vector<double>>& result, const char* what) {
  ASSERT_TRUE(result.has_value()) << what;
  ASSERT_EQ(result->size(), 3u) << what;
  const std::vector<double>& f = *result;
  std::printf("%s: %.0f samples differ, by up to %.3g\n", what, f[0], f[1]);
  EXPECT_EQ(f[2], 1.0) << what << ": the loads";
  EXPECT_EQ(f[0], 0.0) << what << ": a render right after the load differs from one after the storage step";
}

TEST(ProductThreads, VST2LoadedStatePlaysFromTheFirstBlockAfterTheLoad) {
  ExpectSameRenders(InChild([] { return LoadedRenders<VST2Road>(); }), "VST 2.4");
}

TEST(ProductThreads, VST3LoadedStatePlaysFromTheFirstBlockAfterTheLoad) {
  ExpectSameRenders(InChild([] { return LoadedRenders<VST3Road>(); }), "VST 3");
}

}  // namespace
