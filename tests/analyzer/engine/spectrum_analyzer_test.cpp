#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "analyzer/engine/YAnalyzerGraph.h"
#include "analyzer/engine/SpectrumAccumulator.h"
#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/engine/SpectrumListener.h"
#include "foundation/threads/YLocker.h"
#include "support/ExpectException.h"
#include "support/AllocationCounter.h"

namespace spectrum_analyzer_test {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct FrameCounter : YSpectrumListener {
  int frames = 0;
  void OnSpectrumReady(YAnalyzerChannel&) override { ++frames; }
};

// Reads on the feeding thread with the channel's lock held, as the sonogram's intake does.
struct FeedReader : YSpectrumListener {
  YSpectrumAnalyzer* analyzer = nullptr;
  int frames = 0;
  float last = 0.0f;
  void OnSpectrumReady(YAnalyzerChannel& channel) override {
    float out[1024];
    analyzer->GetFeedSpectrum(channel, out, 0, 0.3);
    last = out[500];
    ++frames;
  }
};

struct FakeGraph : YAnalyzerGraph {
  Rect GetPlotRect() const override { return {}; }
  Range GetVisibleRangeX() const override { return {}; }
  Range GetVisibleRangeY() const override { return {}; }
  void SetLevelRange(std::int32_t, double, double, const YGraphAxis&) override {}
  void SetColors(std::uint32_t, std::uint32_t) override {}
  void Invalidate() override {}
};

std::unique_ptr<YSpectrumAnalyzer> MakeAnalyzer(double rate, bool superResolution = false) {
  auto a = std::make_unique<YSpectrumAnalyzer>();
  a->superResolution = superResolution;
  a->Setup(rate, true);
  return a;
}

std::vector<float> Sine(int n, double frequency, double rate) {
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(2.0 * kPi * frequency * i / rate + 0.3));
  return x;
}

std::vector<float> Noise(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(random);
  return x;
}

void FeedInBlocks(YSpectrumAnalyzer& a, YAnalyzerChannel& c, const std::vector<float>& x, int block) {
  for (int start = 0; start < static_cast<int>(x.size()); start += block) {
    a.FeedChannel(c, x.data() + start, std::min(block, static_cast<int>(x.size()) - start));
  }
}

}  // namespace

TEST(SpectrumAnalyzer, SetupLayoutTable) {
  struct Row {
    double rate;
    int fftSizePow;
    bool superResolution;
    double timeResolution;
    int decimation;
    int n;
    int w;
  };
  const Row rows[] = {
      {44100, 12, false, 0.0, 1, 4096, 4096}, {192000, 12, false, 0.0, 2, 4096, 4096},
      {200000, 12, false, 0.0, 4, 4096, 4096}, {120000, 12, false, 0.0, 2, 4096, 4096},
      {48000, 12, false, 1.0, 1, 4096, 960},   {48000, 14, true, 0.0, 1, 2048, 2048},
      {48000, 30, false, 0.0, 1, 65536, 65536}, {48000, -5, false, 0.0, 1, 256, 256},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.rate << " Hz, pow " << row.fftSizePow << ", t " << row.timeResolution);
    YSpectrumAnalyzer a;
    a.fftSizePow = row.fftSizePow;
    a.superResolution = row.superResolution;
    a.timeResolution = row.timeResolution;
    a.Setup(row.rate, true);
    EXPECT_EQ(a.shape.decimation, row.decimation);
    EXPECT_DOUBLE_EQ(a.shape.analysisRate, row.rate / row.decimation);
    EXPECT_EQ(a.GetFFTSize(), row.n);
    EXPECT_EQ(a.window.GetLength(), row.w);
    EXPECT_FLOAT_EQ(a.windowGain, 1.0f / a.window.GetSum());
    EXPECT_EQ(a.fftSizePow, row.fftSizePow) << "stored values are kept as loaded";
  }
}

TEST(SpectrumAnalyzer, BadWindowTypeRaisesAndReleasesTheLock) {
  YSpectrumAnalyzer a;
  YCriticalSection processing;
  a.settingsLock = &processing;
  a.windowType = 9;
  ExpectYException([&] { a.Setup(48000, true); }, "Unknown signal window type.");
  std::atomic<bool> taken{false};
  std::thread other([&] { taken = processing.Lock(false, true); if (taken) processing.Unlock(true); });
  other.join();
  EXPECT_TRUE(taken);
}

TEST(SpectrumAnalyzer, SineAtABinReadsHalfItsAmplitude) {
  auto a = MakeAnalyzer(48000);
  const auto x = Sine(4096 * 2, 85.0 * 48000 / 4096, 48000);
  a->FeedChannel(a->channels[0], x.data(), static_cast<int>(x.size()));
  std::vector<float> bins(2048);
  a->channels[0].GetAccumulator(0, 0)->Read(bins.data());
  EXPECT_NEAR(std::exp(bins[85]), 0.5, 1e-4);
  float out[1024];
  a->GetSpectrum(a->channels[0], out, 0, 0.0);
  const float top = *std::max_element(out, out + 1024);
  const double db = 20.0 * std::log10(top / 0.5);
  EXPECT_GE(db, -0.6);
  EXPECT_LE(db, 0.05);
}

TEST(SpectrumAnalyzer, WhiteNoiseReadsFlat) {
  YSpectrumAnalyzer a;
  a.averageLength = 100.0;
  a.Setup(48000, true);
  const auto x = Noise(48000 * 4, 7);
  a.FeedChannel(a.channels[0], x.data(), static_cast<int>(x.size()));
  std::vector<float> bins(2048);
  a.channels[0].GetAccumulator(0, 0)->Read(bins.data());
  // A bin of white noise of variance v is Rayleigh distributed with E[ln |X|²] = ln(v Σw²) − γ,
  // so after the window gain E[ln M] = (ln(v Σw² / (Σw)²) − γ) / 2. ln |X| scatters by π / √24 a
  // frame; the mean of 500 bins over ~190 overlapping frames lies within 0.02 of it by far.
  const double variance = 1.0 / 3.0;
  const double sum = a.window.GetSum();
  const double expected = 0.5 * (std::log(variance * a.window.GetSumOfSquares() / (sum * sum)) - 0.5772156649015329);
  for (int q = 0; q < 4; ++q) {
    double mean = 0.0;
    for (int k = 16 + q * 500; k < 16 + (q + 1) * 500; ++k) mean += bins[k] / 500.0;
    EXPECT_NEAR(mean, expected, 0.02) << "bins from " << 16 + q * 500;
  }
}

TEST(SpectrumAnalyzer, FramesComeEveryQuarterFrameForAnyPartition) {
  struct Row {
    double rate;
    int block;
  };
  const Row rows[] = {{48000, 1}, {48000, 100}, {48000, 1024}, {48000, 5000}, {192000, 33}, {200000, 7}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.rate << " Hz, blocks of " << row.block);
    auto a = MakeAnalyzer(row.rate);
    FrameCounter counter;
    a->channels[0].AddListener(&counter);
    const std::vector<float> x(static_cast<std::size_t>(4096 * 3 * a->shape.decimation), 0.25f);
    FeedInBlocks(*a, a->channels[0], x, row.block);
    EXPECT_EQ(counter.frames, 9);
    EXPECT_EQ(a->channels[0].levels[0].fill, 3072);
  }
}

TEST(SpectrumAnalyzer, SuperResolutionBlendsWithoutSteps) {
  YSpectrumAnalyzer a;
  a.superResolution = true;
  a.averageLength = 100.0;
  a.Setup(48000, true);
  const auto x = Noise(48000 * 12, 3);
  a.FeedChannel(a.channels[0], x.data(), static_cast<int>(x.size()));
  float out[1024];
  a.GetSpectrum(a.channels[0], out, 0, 0.0);
  for (int p : {203, 408, 613, 818}) {
    for (int q : {p - 1, p + 1}) {
      const double step = 20.0 * std::log10(out[q] / out[p]);
      EXPECT_LT(std::fabs(step), 1.0) << "between " << p << " and " << q;
    }
  }
}

TEST(SpectrumAnalyzer, ChannelModesAndIdleAdvance) {
  struct Row {
    const char* name;
    int mode;
    int channels;
    bool frozen;
    float expected;  // the level-0 frame's first sample, when fed
  };
  const Row rows[] = {
      {"mix of four", 2, 4, false, 2.5f}, {"mix of one", 2, 1, false, 1.0f}, {"right", 1, 4, false, 2.0f},
      {"left and right takes the first", 3, 4, false, 1.0f}, {"frozen", 2, 4, true, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto a = MakeAnalyzer(48000);
    a->channelMode = row.mode;
    a->freeze = row.frozen;
    a->ApplySettings(true);
    YAnalyzerChannel measured;
    bool kinds[5] = {true, false, false, false, false};
    a->ConfigureChannel(measured, a->MakeChannelSettings(kinds));
    std::vector<std::vector<float>> data(row.channels, std::vector<float>(64));
    std::vector<float*> pointers;
    for (int c = 0; c < row.channels; ++c) {
      std::fill(data[c].begin(), data[c].end(), static_cast<float>(c + 1));
      pointers.push_back(data[c].data());
    }
    a->FeedAnalysisChannel(pointers.data(), 64, row.channels, measured, true);
    EXPECT_EQ(measured.levels[0].fill, row.frozen ? 0 : 64);
    if (!row.frozen) {
      EXPECT_FLOAT_EQ(measured.levels[0].frame.GetData()[0], row.expected);
    }
  }
  auto a = MakeAnalyzer(48000);
  FakeGraph graph;
  a->AttachGraph(&graph);
  FrameCounter counter;
  a->channels[0].AddListener(&counter);
  a->AdvanceIdle(4096);
  EXPECT_EQ(counter.frames, 1) << "N zeros make one frame";
  EXPECT_EQ(a->channels[1].levels[0].fill, 0) << "channel 1 carries no second signal";
  a->freeze = true;
  a->AdvanceIdle(4096);
  EXPECT_EQ(counter.frames, 1) << "frozen";
}

TEST(SpectrumAnalyzer, SourceSelectionFeedsTheChosenSignals) {
  auto a = MakeAnalyzer(48000);
  a->sourceFlags = 0xDF;  // input and side-chain offered
  a->source = 4;          // input to channel 0, side-chain to channel 1
  a->channelMode = 0;
  a->ApplySettings(true);
  FakeGraph graph;
  a->AttachGraph(&graph);
  float in[16], side[16], out[16];
  std::fill(in, in + 16, 1.0f);
  std::fill(side, side + 16, 2.0f);
  std::fill(out, out + 16, 3.0f);
  float* i1[] = {in};
  float* s1[] = {side};
  float* o1[] = {out};
  a->FeedAnalyzerSources(i1, s1, o1, 16, 1);
  EXPECT_EQ(a->channels[0].levels[0].frame.GetData()[0], 1.0f);
  EXPECT_EQ(a->channels[1].levels[0].frame.GetData()[0], 2.0f);
  a->source = 7;
  a->FeedAnalyzerSources(i1, s1, o1, 16, 1);
  EXPECT_EQ(a->channels[0].levels[0].fill, 16) << "a source outside 0 … 5 feeds nothing";
}

TEST(SpectrumAnalyzer, FeedingAllocatesNothingAfterSetup) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  for (bool superResolution : {false, true}) {
    SCOPED_TRACE(superResolution);
    YSpectrumAnalyzer a;
    a.superResolution = superResolution;
    for (bool& on : a.curveEnabled) on = true;
    a.enableWhenHidden = true;
    a.Setup(192000, true);
    FeedReader intake;
    intake.analyzer = &a;
    a.channels[0].AddListener(&intake);
    const auto x = Noise(20000, 1);
    const float* stereo[] = {x.data(), x.data()};
    // From the first block on: the first frames of a layout allocate nothing either.
    AllocationCounter counter;
    for (int i = 0; i < 7; ++i) a.FeedAnalyzerSources(stereo, stereo, stereo, 3000, 2);
    a.AdvanceIdle(5000);
    EXPECT_EQ(counter.GetCount(), 0);
    EXPECT_GT(intake.frames, 5) << "the listener read on the feeding thread";
    a.channels[0].RemoveListener(&intake);
  }
}

// Channel 0 is fed, with a listener that reads on the feeding thread as the sonogram's intake
// does, while another thread reads channels 1 and 0 and the settings change.
TEST(SpectrumAnalyzerThreads, FeedReadAndApplySettingsAtOnce) {
  YSpectrumAnalyzer a;
  YCriticalSection processing;
  a.settingsLock = &processing;
  a.Setup(48000, true);
  FeedReader listener;
  listener.analyzer = &a;
  a.channels[0].AddListener(&listener);
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    const auto x = Noise(512, 5);
    for (int i = 0; i < 300; ++i) {
      {
        YLocker locker(&processing);
        a.FeedChannel(a.channels[0], x.data(), 512);
      }
      // Blocks come a block's time apart, so what a read holds back fits the channel's store.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
  });
  // A reader that never lets go starves the feed of its lock, and on a loaded machine the feed then
  // holds back more than the channel's store and drops frames: reads come a tick apart, as the GUI's.
  std::thread reader([&] {
    float out[1024];
    for (int i = 0; !done; ++i) {
      a.GetSpectrum(a.channels[i % 2], out, 0, 0.5);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  for (int i = 0; i < 20 && !done; ++i) {
    a.averageLength = 0.1 * (i % 3 + 1);
    a.ApplySettings(true);
  }
  feeder.join();
  reader.join();
  // How many frames get through beside the reader depends on the machine's load (a starved feed
  // drops by design); what must hold is that frames came, and that the feed afterwards delivers
  // as a fresh analyzer's does.
  EXPECT_GT(listener.frames, 0);
  EXPECT_TRUE(std::isfinite(listener.last));
  YSpectrumAnalyzer fresh;
  fresh.Setup(48000, true);
  fresh.averageLength = a.averageLength;
  fresh.ApplySettings(true);
  FeedReader freshListener;
  freshListener.analyzer = &fresh;
  fresh.channels[0].AddListener(&freshListener);
  const int before = listener.frames;
  const auto x = Noise(512, 6);
  for (int i = 0; i < 40; ++i) {
    a.FeedChannel(a.channels[0], x.data(), 512);
    fresh.FeedChannel(fresh.channels[0], x.data(), 512);
  }
  ASSERT_GT(freshListener.frames, 2);
  EXPECT_GE(listener.frames - before, freshListener.frames - 1) << "a frame begun before may be dropped";
  EXPECT_TRUE(std::isfinite(listener.last));
  fresh.channels[0].RemoveListener(&freshListener);
  a.channels[0].RemoveListener(&listener);
}

// The feed runs on the audio thread, which never waits: while the GUI thread holds a channel (a
// read-out) or the feed lock (a set-up), blocks return at once. Samples a held channel could not
// take are handed over by the next feed, so the spectra come out as an uncontended feed's; blocks
// past what a channel can hold back, or that find the feed lock held, are dropped and the frames
// start afresh rather than join two stretches of the signal.
TEST(SpectrumAnalyzer, BlocksBesideAHeldLockReturnAtOnceAndKeepTheSpectra) {
  enum class Held { Channel, Feed };
  struct Row {
    const char* name;
    double rate;
    Held held;
    int heldBlocks;
    bool kept;  // whether the held-back samples all arrive
  };
  const Row rows[] = {
      {"a reader holds the channel", 48000, Held::Channel, 8, true},
      {"a reader holds the channel, pre-decimated", 192000, Held::Channel, 24, true},
      {"a reader holds the channel past its store", 48000, Held::Channel, 40, false},
      {"a set-up holds the feed lock", 48000, Held::Feed, 3, false},
  };
  constexpr int kBlock = 512;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YSpectrumAnalyzer contended;
    YSpectrumAnalyzer reference;
    for (YSpectrumAnalyzer* a : {&contended, &reference}) {
      a->enableWhenHidden = true;
      a->Setup(row.rate, true);
    }
    const int total = (6 + row.heldBlocks) * kBlock;
    const auto x = Noise(total, 41);
    auto feed = [&](YSpectrumAnalyzer& a, int block) {
      const float* stereo[] = {x.data() + block * kBlock, x.data() + block * kBlock};
      a.FeedAnalyzerSources(stereo, stereo, stereo, kBlock, 2);
    };
    for (int b = 0; b < 3; ++b) feed(contended, b);
    std::optional<YLocker> holding;
    holding.emplace(row.held == Held::Channel ? &contended.channels[0].lock : &contended.feedLock);
    std::atomic<bool> returned{false};
    std::thread audio([&] {
      for (int b = 3; b < 3 + row.heldBlocks; ++b) feed(contended, b);
      returned = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!returned && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(returned) << "the feed waited for the lock";
    // Released before the join, so a feed that waits fails rather than hangs.
    holding.reset();
    audio.join();
    feed(contended, 3 + row.heldBlocks);
    if (!row.kept) {
      EXPECT_EQ(contended.channels[0].levels[0].fill, kBlock) << "the frame after the gap starts afresh";
      continue;
    }
    for (int b = 4 + row.heldBlocks; b < 6 + row.heldBlocks; ++b) feed(contended, b);
    for (int b = 0; b < 6 + row.heldBlocks; ++b) feed(reference, b);
    EXPECT_EQ(contended.channels[0].levels[0].fill, reference.channels[0].levels[0].fill);
    float got[1024];
    float expected[1024];
    contended.GetSpectrum(contended.channels[0], got, 0, 0.0);
    reference.GetSpectrum(reference.channels[0], expected, 0, 0.0);
    for (int p = 0; p < 1024; ++p) ASSERT_EQ(got[p], expected[p]) << "point " << p;
  }
}

// The audio thread feeds a sine through every source while the GUI thread reads the channels
// it is fed into and another thread registers and drops a channel of its own (set-ups that take
// the feed lock): the feed never waits for them, and what is read stays the sine.
TEST(SpectrumAnalyzerThreads, ReadsAndSetUpsBesideTheFeedKeepWhatIsShown) {
  YSpectrumAnalyzer a;
  a.enableWhenHidden = true;
  a.Setup(48000, true);
  FeedReader intake;
  intake.analyzer = &a;
  a.channels[0].AddListener(&intake);
  std::atomic<bool> setUpsDone{false};
  std::atomic<bool> done{false};
  std::thread audio([&] {
    // On past the last set-up, so the frames that follow it are whole.
    const double step = 2.0 * kPi * 85.0 / 4096;
    float block[512];
    for (int b = 0; b < 400 || !setUpsDone; ++b) {
      for (int i = 0; i < 512; ++i) block[i] = static_cast<float>(std::sin(step * (b * 512.0 + i)));
      const float* stereo[] = {block, block};
      a.FeedAnalyzerSources(stereo, stereo, stereo, 512, 2);
    }
    done = true;
  });
  std::thread gui([&] {
    float out[1024];
    while (!done) {
      a.GetSpectrum(a.channels[0], out, 0, 0.0);
      for (float v : out) ASSERT_TRUE(std::isfinite(v));
      // A display reads once a refresh, far more often here than any screen does.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::thread setUp([&] {
    for (int i = 0; i < 50 && !done; ++i) {
      YAnalyzerChannel extra;
      a.RegisterChannel(&extra, -1);
      a.UnregisterChannel(&extra);
      std::this_thread::yield();
    }
    setUpsDone = true;
  });
  audio.join();
  gui.join();
  setUp.join();
  EXPECT_GT(intake.frames, 20);
  std::vector<float> bins(2048);
  a.channels[0].GetAccumulator(0, 0)->Read(bins.data());
  EXPECT_NEAR(std::exp(bins[85]), 0.5, 1e-3);
  a.channels[0].RemoveListener(&intake);
}

// Spectra nothing reads are given away, and made again from silence once they are read.
TEST(SpectrumAnalyzer, HiddenChannelsGiveTheirAccumulatorsAway) {
  YSpectrumAnalyzer a;
  a.Setup(48000, true);
  ASSERT_NE(a.channels[0].GetAccumulator(0, 0), nullptr);
  a.FeedChannel(a.channels[0], Noise(8192, 3).data(), 8192);
  for (const bool hideByVisibility : {true, false}) {
    SCOPED_TRACE(hideByVisibility ? "not visible" : "disabled");
    (hideByVisibility ? a.visible : a.enabled) = false;
    a.ApplySettings(true);
    for (const YAnalyzerChannel& channel : a.channels) {
      for (int level = 0; level < YAnalyzerChannel::kLevelCount; ++level) {
        for (int k = 0; k < YAnalyzerChannel::kKindCount; ++k) EXPECT_EQ(channel.GetAccumulator(level, k), nullptr);
      }
    }
    a.visible = a.enabled = true;
    a.ApplySettings(true);
    ASSERT_NE(a.channels[0].GetAccumulator(0, 0), nullptr);
    float out[1024];
    a.GetSpectrum(a.channels[0], out, 0, 0.5);
    float fresh[1024];
    YSpectrumAnalyzer b;
    b.Setup(48000, true);
    b.GetSpectrum(b.channels[0], fresh, 0, 0.5);
    EXPECT_TRUE(std::equal(out, out + 1024, fresh)) << "made again from silence";
  }
}

TEST(SpectrumAnalyzer, ApplySettingsConfiguresAndShowsWhatIsAsked) {
  struct Row {
    const char* name;
    bool enabled;
    bool sonogram;
    int channelMode;
    bool configured;
    bool layer0;
    bool layer1;
  };
  const Row rows[] = {
      {"shown, mix", true, false, 2, true, true, false},
      {"shown, left and right", true, false, 3, true, true, true},
      {"disabled", false, false, 2, false, false, false},
      {"disabled with the sonogram", false, true, 2, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YSpectrumAnalyzer a;
    a.enabled = row.enabled;
    a.sonogramEnabled = row.sonogram;
    a.channelMode = row.channelMode;
    a.Setup(48000, true);
    EXPECT_EQ(a.channels[1].IsConfigured(), row.configured);
    EXPECT_EQ(a.channels[1].GetAccumulator(0, 0) != nullptr, row.configured);
    EXPECT_EQ(a.curveLayers[0].IsVisible(), row.layer0);
    EXPECT_EQ(a.curveLayers[1].IsVisible(), row.layer1);
    const YSpectrumGraphStyle& s = a.curveStyles[0];
    EXPECT_EQ(a.curveLayers[0].look.ownColor, (row.channelMode == 3 ? s.Color0 : s.Color1).ToARGB());
  }
}

TEST(SpectrumAnalyzer, PrefilterTable) {
  YSpectrumAnalyzer a;
  a.prefilterDepth = 0.0;
  a.Setup(48000, true);
  EXPECT_TRUE(a.prefilterActive);
  EXPECT_FLOAT_EQ(a.prefilterGains[0], 1.0f);
  a.resolutionDb = 0;
  a.ApplyStyles();
  EXPECT_EQ(a.displayFloorDb, -60.0) << "a floor of 0 dB acts as -60";
  EXPECT_EQ(a.resolutionDb, 0) << "and stays as loaded";
  EXPECT_FLOAT_EQ(a.prefilterGains[1023], 1.0f);
  a.prefilterDepth = 1.0;
  a.ApplySettings(false);
  EXPECT_FALSE(a.prefilterActive) << "a flat 0 dB curve";
  a.prefilter.SetLine(20.0, 20.0);
  a.ApplySettings(false);
  ASSERT_TRUE(a.prefilterActive);
  EXPECT_NEAR(a.prefilterGains[512], 0.1f, 1e-6f) << "+20 dB is undone";
}

TEST(SpectrumAnalyzer, OneFrameMatchesANaiveTransform) {
  struct Row {
    int fftSizePow;
    double timeResolution;
  };
  for (const Row row : {Row{12, 0.0}, Row{12, 1.0}, Row{8, 0.0}, Row{10, 0.5}}) {
    SCOPED_TRACE(testing::Message() << "pow " << row.fftSizePow << ", t " << row.timeResolution);
    YSpectrumAnalyzer a;
    a.fftSizePow = row.fftSizePow;
    a.timeResolution = row.timeResolution;
    a.averageLength = 0.0;
    a.logAveraging = false;
    a.Setup(48000, true);
    const int n = a.GetFFTSize();
    const int w = a.window.GetLength();
    const auto x = Noise(n, 21);
    a.FeedChannel(a.channels[0], x.data(), n);
    std::vector<float> bins(static_cast<std::size_t>(n / 2));
    a.channels[0].GetAccumulator(0, 0)->Read(bins.data());
    // |Σ x[i] w[i] e^(−2πi k i / n)| / Σ w over the first w samples only: the rest of the frame is 0.
    const float* window = a.window.GetValues();
    double sum = 0.0;
    for (int i = 0; i < w; ++i) sum += window[i];
    for (int k = 0; k < n / 2; k += (k < 8 ? 1 : 13)) {
      double re = 0.0;
      double im = 0.0;
      for (int i = 0; i < w; ++i) {
        const double phase = 2.0 * kPi * static_cast<double>(k) * i / n;
        re += x[i] * window[i] * std::cos(phase);
        im -= x[i] * window[i] * std::sin(phase);
      }
      const double expected = std::hypot(re, im) / sum;
      EXPECT_NEAR(bins[k], expected, 1e-5 + 1e-4 * expected) << "bin " << k;
    }
  }
}

TEST(SpectrumAnalyzer, PeakDetectionPullsDownAllButThePeaks) {
  struct Row {
    double amount;
    double factor;  // on the bins that are no peak
  };
  for (const Row row : {Row{0.0, 1.0}, Row{1.0, 1e-6}, Row{0.5, 1e-3}}) {
    SCOPED_TRACE(row.amount);
    auto measure = [](double amount) {
      YSpectrumAnalyzer a;
      a.averageLength = 0.0;
      a.logAveraging = false;
      a.peakDetection = amount;
      a.Setup(48000, true);
      const auto x = Sine(4096, 85.0 * 48000 / 4096, 48000);
      a.FeedChannel(a.channels[0], x.data(), 4096);
      std::vector<float> bins(2048);
      a.channels[0].GetAccumulator(0, 0)->Read(bins.data());
      return bins;
    };
    const auto plain = measure(0.0);
    const auto detected = measure(row.amount);
    EXPECT_EQ(detected[85], plain[85]) << "the peak itself is kept";
    for (int k : {0, 3, 84, 86, 300, 2047}) {
      EXPECT_NEAR(detected[k], plain[k] * row.factor, 1e-3 * plain[k] * row.factor + 1e-30) << "bin " << k;
    }
  }
}

TEST(SpectrumAnalyzer, SamplesThatAreNotFiniteDoNotStayInTheAverages) {
  for (double rate : {48000.0, 192000.0}) {
    SCOPED_TRACE(rate);
    YSpectrumAnalyzer a;
    a.averageLength = 0.05;
    for (bool& on : a.curveEnabled) on = true;
    a.Setup(rate, true);
    auto x = Noise(static_cast<int>(rate), 17);
    x[100] = std::numeric_limits<float>::quiet_NaN();
    x[5000] = std::numeric_limits<float>::infinity();
    a.FeedChannel(a.channels[0], x.data(), static_cast<int>(x.size()));
    float out[1024];
    for (int kind = 0; kind < 5; ++kind) {
      a.GetSpectrum(a.channels[0], out, kind, 0.0);
      for (int p = 0; p < 1024; ++p) ASSERT_TRUE(std::isfinite(out[p])) << "kind " << kind << ", point " << p;
      EXPECT_GT(out[500], 1e-4f) << "kind " << kind << " still measures the noise";
    }
  }
}

TEST(SpectrumAnalyzer, RatesOutsideTheRangeSetNothingUp) {
  for (double rate : {0.5, -48000.0, 3e9, std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(rate);
    YSpectrumAnalyzer a;
    a.Setup(rate, true);
    EXPECT_EQ(a.shape.rate, 0.0);
    EXPECT_EQ(a.GetFFTSize(), 0);
  }
}

TEST(SpectrumAnalyzerThreads, SmoothingWhileTheKernelsChange) {
  YSpectrumAnalyzer a;
  std::atomic<bool> done{false};
  std::thread painter([&] {
    std::vector<float> s(1024);
    int passes = 0;
    while (!done || passes < 50) {
      for (int i = 0; i < 1024; ++i) s[i] = 1.0f + 0.5f * std::sin(0.1f * i);
      a.curveLayers[0].display.Apply(s.data());
      EXPECT_TRUE(std::isfinite(s[512]));
      ++passes;
    }
  });
  // One kernel, five, none, and back: the count and the kernels change under the passes.
  const double settings[][2] = {{0.05, 1.0}, {0.05, 0.1}, {0.0005, 1.0}, {0.2, 0.3}};
  for (int i = 0; i < 200; ++i) {
    a.smoothness = settings[i % 4][0];
    a.minSmoothness = settings[i % 4][1];
    a.UpdateSmoothing();
  }
  done = true;
  painter.join();
}

TEST(SpectrumAnalyzer, TheSonogramReadsKindZeroWithTheDeharmonizing) {
  auto a = MakeAnalyzer(48000);
  a->deharmonize = 0.4;
  const auto x = Noise(12000, 4);
  a->FeedChannel(a->channels[0], x.data(), static_cast<int>(x.size()));
  float fromFeed[1024];
  float fromGui[1024];
  a->sonogram.FillSpectrum(fromFeed);
  a->GetSpectrum(a->channels[0], fromGui, 0, 0.4);
  EXPECT_TRUE(std::equal(fromFeed, fromFeed + 1024, fromGui));
  EXPECT_GT(fromFeed[500], 0.0f);
}

TEST(SpectrumAnalyzer, StoredValuesFarOutOfRangeKeepTheDisplayFinite) {
  struct Row {
    const char* name;
    void (*set)(YSpectrumAnalyzer&);
  };
  const Row rows[] = {
      {"slope", [](YSpectrumAnalyzer& a) { a.slope = 1e9; }},
      {"negative slope", [](YSpectrumAnalyzer& a) { a.slope = -1e9; }},
      {"gain", [](YSpectrumAnalyzer& a) { a.gain = 1e9; }},
      {"gain NaN", [](YSpectrumAnalyzer& a) { a.gain = std::numeric_limits<double>::quiet_NaN(); }},
      {"slope and gain together", [](YSpectrumAnalyzer& a) { a.slope = 1e3; a.gain = 1e3; }},
      {"decay above 1", [](YSpectrumAnalyzer& a) { a.decay = 4.0; }},
      {"prefilter depth", [](YSpectrumAnalyzer& a) { a.prefilterDepth = -1e9; a.prefilter.SetLine(20.0, -80.0); }},
      {"prefilter depth NaN", [](YSpectrumAnalyzer& a) { a.prefilterDepth = std::numeric_limits<double>::quiet_NaN(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto a = MakeAnalyzer(48000);
    row.set(*a);
    a->ApplySettings(true);
    const auto x = Noise(24000, 12);
    a->FeedChannel(a->channels[0], x.data(), static_cast<int>(x.size()));
    YSpectrumLayer& layer = a->curveLayers[0];
    for (int i = 0; i < 300; ++i) {
      const float top = layer.Refresh();
      ASSERT_TRUE(std::isfinite(top)) << "refresh " << i;
    }
    a->peakMaximum = layer.Refresh();
    float* s = layer.GetSpectrum();
    layer.Normalize(s);
    SpectrumToDecibels(s);
    for (int p = 0; p < 1024; ++p) ASSERT_TRUE(std::isfinite(s[p])) << p;
  }
}

TEST(SpectrumAnalyzer, StylesBoundTheFloorAndTheLineWidth) {
  struct Row {
    std::int32_t resolutionDb;
    double floor;
  };
  for (const Row row : {Row{-60, -60}, Row{0, -60}, Row{-1, -60}, Row{-2, -2}, Row{-200, -200},
                        Row{-201, -200}, Row{std::numeric_limits<std::int32_t>::min(), -200}}) {
    SCOPED_TRACE(row.resolutionDb);
    YSpectrumAnalyzer a;
    a.resolutionDb = row.resolutionDb;
    a.curveStyles[0].LineWidth = row.resolutionDb;  // as loaded, unbounded
    a.curveStyles[1].LineWidth = 1000;
    a.ApplyStyles();
    EXPECT_EQ(a.displayFloorDb, row.floor);
    EXPECT_LE(a.levelScale.GetCount(), 201) << "one mark a dB at most";
    EXPECT_EQ(a.resolutionDb, row.resolutionDb) << "kept as loaded";
    EXPECT_EQ(a.curveLayers[0].look.lineWidth, 1);
    EXPECT_EQ(a.curveLayers[2].look.lineWidth, 16);
    EXPECT_EQ(a.curveStyles[1].LineWidth, 1000);
  }
}

TEST(SpectrumAnalyzer, TransformedFramesGoStraightToTheSpectrumStage) {
  YSpectrumAnalyzer a;
  a.spectrumInput = true;
  a.averageLength = 0.0;
  a.logAveraging = false;
  a.Setup(48000, true);
  FrameCounter counter;
  a.channels[0].AddListener(&counter);
  std::vector<float> packed(4096, 0.0f);
  packed[0] = 2.0f;   // DC
  packed[1] = 9.0f;   // the value at half the rate, dropped
  packed[2 * 7] = 3.0f;
  packed[2 * 7 + 1] = 4.0f;
  packed[2 * 2000] = 1.0f;
  a.FeedChannel(a.channels[0], packed.data(), 4096);
  a.FeedChannel(a.channels[0], packed.data(), 100);  // a short frame: bin 2000 is not in it
  EXPECT_EQ(counter.frames, 2);
  std::vector<float> bins(2048);
  a.channels[0].GetAccumulator(0, 0)->Read(bins.data());
  EXPECT_FLOAT_EQ(bins[0], 2.0f * a.windowGain);
  EXPECT_FLOAT_EQ(bins[7], 5.0f * a.windowGain);
  EXPECT_EQ(bins[2000], 0.0f);
  EXPECT_EQ(bins[1000], 0.0f);
}

// Settings as a load may leave them, fed blocks of any length: nothing reads outside its buffers
// (the sanitizers watch) and every read-out is finite and not negative.
TEST(SpectrumAnalyzer, RandomSettingsAndBlocksKeepTheReadOutsSound) {
  std::mt19937 random(29);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const double rates[] = {8000, 22050, 44100, 48000, 88200, 96000, 100001, 176400, 192000, 384000};
  const auto x = Noise(40000, 31);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    YSpectrumAnalyzer a;
    a.fftSizePow = pick(-2, 20);
    a.overlapPow = pick(-1, 6);
    a.superResolution = pick(0, 3) == 0;
    a.averageLength = pick(0, 4) * 0.25;
    a.timeResolution = pick(0, 4) * 0.3 - 0.1;
    a.channelMode = pick(-1, 4);
    a.source = pick(-1, 6);
    a.sourceFlags = static_cast<std::uint8_t>(pick(0, 255));
    a.logAveraging = pick(0, 1) == 1;
    a.peakDetection = pick(0, 2) * 0.5;
    a.sonogramEnabled = pick(0, 1) == 1;
    a.enableWhenHidden = true;
    a.windowType = pick(0, 8);
    for (bool& on : a.curveEnabled) on = pick(0, 1) == 1;
    YAnalyzerChannel capture;
    a.RegisterChannel(&capture, pick(0, 1) == 0 ? -1 : 0x531);
    a.Setup(rates[pick(0, 9)], true);
    const float* signal[3] = {x.data(), x.data() + 7, x.data() + 13};
    for (int fed = 0; fed < 30000;) {
      const int n = std::min(pick(0, 3) == 0 ? pick(1, 8) : pick(1, 3000), 30000 - fed);
      const int channels = pick(1, 3);
      const float* block[3] = {signal[0] + fed, signal[1] + fed, signal[2] + fed};
      a.FeedAnalyzerSources(block, block, block, n, channels);
      a.FeedAnalysisChannel(block, n, channels, capture, true);
      if (pick(0, 9) == 0) a.AdvanceIdle(pick(1, 5000));
      fed += n;
    }
    float out[1024];
    for (YAnalyzerChannel* c : {&a.channels[0], &a.channels[1], &capture}) {
      for (int kind = 0; kind < 5; ++kind) {
        a.GetSpectrum(*c, out, kind, pick(0, 1) * 0.7);
        for (int p = 0; p < 1024; ++p) ASSERT_TRUE(out[p] >= 0.0f && std::isfinite(out[p]))
            << "kind " << kind << ", point " << p << ": " << out[p] << (a.logAveraging ? "" : ", linear");
      }
    }
    // The display chain over what was read, with display settings as a load may leave them.
    a.smoothness = pick(-1, 1200) / 1000.0;
    a.minSmoothness = pick(-1, 11) / 10.0;
    a.UpdateSmoothing();
    a.smoothing.GetSmoothnessEnvelope().SetLine(pick(-2, 3) * 0.5, pick(-2, 3) * 0.5);
    a.viewType = pick(-1, 3);
    a.maximizedSmoothing = pick(0, 1) == 1;
    a.slope = pick(-40, 40);
    a.gain = pick(-200, 200);
    a.decay = pick(-1, 3) * 0.5;
    a.normalize = pick(0, 1) == 1;
    a.deharmonize = pick(0, 2) * 0.5;
    for (YSpectrumLayer* layer : {&a.curveLayers[2 * pick(0, 4)], &a.curveLayers[2 * pick(0, 4) + 1]}) {
      for (int refresh = 0; refresh < 2; ++refresh) a.peakMaximum = std::max(layer->Refresh(), 0.0f);
      layer->Normalize(layer->GetSpectrum());
      SpectrumToDecibels(layer->GetSpectrum());
      for (int p = 0; p < 1024; ++p) ASSERT_TRUE(std::isfinite(layer->GetSpectrum()[p])) << "layer point " << p;
    }
    a.UnregisterChannel(&capture);
  }
}

// An analyzer whose layout waits to be wanted holds none after a set-up while it is not shown,
// makes it when a graph attaches, it is shown, a capture holds it or it runs hidden, and gives it
// (with the channels' frames and accumulators) away again when the last reason goes. Meanwhile a
// feed analyses nothing and a read-out reads silence.
TEST(SpectrumAnalyzer, OnDemandLayoutLivesWhileSomethingReadsIt) {
  const std::vector<float> sine = Sine(8192, 1000.0, 48000.0);
  // A channel of its owner's, as the auto-EQ's capture is: configured whenever a layout is there.
  YAnalyzerChannel own;
  const auto analyses = [&](YSpectrumAnalyzer& a) {
    FrameCounter counter;
    own.AddListener(&counter);
    FeedInBlocks(a, own, sine, 512);
    own.RemoveListener(&counter);
    return counter.frames > 0;
  };
  const auto holdsNothing = [&](YSpectrumAnalyzer& a) {
    for (const YAnalyzerChannel* c : {&a.channels[0], &a.channels[1], &own}) {
      if (c->IsConfigured()) return false;
      for (int level = 0; level < YSpectrumAnalyzer::kLevelCount; ++level) {
        for (int k = 0; k < YAnalyzerChannel::kKindCount; ++k) {
          if (c->GetAccumulator(level, k) != nullptr) return false;
        }
      }
    }
    return a.GetFFTSize() == 0 && a.mainGrid.GetFrequencies() == nullptr && a.shape.rate == 0.0;
  };

  YSpectrumAnalyzer a;
  a.layoutOnDemand = true;
  a.visible = false;  // as with the editor closed
  a.RegisterChannel(&own, -1);
  a.Setup(48000, true);
  EXPECT_TRUE(holdsNothing(a));
  EXPECT_FALSE(analyses(a));
  float out[YSpectrumAnalyzer::kDisplayPoints];
  a.GetSpectrum(own, out, 0, 0.0);
  EXPECT_EQ(*std::max_element(out, out + YSpectrumAnalyzer::kDisplayPoints), 0.0f);

  FakeGraph graph;
  a.AttachGraph(&graph);
  EXPECT_EQ(a.GetFFTSize(), 4096) << "made at the rate of the last set-up";
  EXPECT_DOUBLE_EQ(a.shape.rate, 48000.0);
  EXPECT_TRUE(analyses(a));
  a.DetachGraph(&graph);
  EXPECT_TRUE(holdsNothing(a));

  struct Reason {
    const char* name;
    void (*hold)(YSpectrumAnalyzer&, bool);
  };
  const Reason reasons[] = {
      {"shown", [](YSpectrumAnalyzer& x, bool on) { x.visible = on; }},
      {"capture", [](YSpectrumAnalyzer& x, bool on) { x.layoutHeld = on; }},
      {"hidden", [](YSpectrumAnalyzer& x, bool on) { x.enableWhenHidden = on; }},
  };
  for (const Reason& reason : reasons) {
    SCOPED_TRACE(reason.name);
    reason.hold(a, true);
    a.Setup(44100, true);
    EXPECT_EQ(a.GetFFTSize(), 4096);
    EXPECT_DOUBLE_EQ(a.shape.rate, 44100.0);
    EXPECT_TRUE(analyses(a));
    reason.hold(a, false);
    a.Setup(44100, true);
    EXPECT_TRUE(holdsNothing(a));
  }

  // Without the option the layout is made at every set-up, read or not.
  YSpectrumAnalyzer always;
  always.Setup(48000, true);
  EXPECT_EQ(always.GetFFTSize(), 4096);
}

// The layers' display rows (three of 1024 points each) exist only for the graphs that paint them:
// none before the first read, silence to a reader until then, and none again once the last graph
// goes; a layer made again starts from silence.
TEST(SpectrumAnalyzer, DisplayRowsLiveWhileAGraphPaintsThem) {
  YSpectrumAnalyzer a;
  const auto holdsRows = [&] {
    if (a.comparisonLayer.HoldsRows()) return true;
    for (const YSpectrumLayer& layer : a.curveLayers) {
      if (layer.HoldsRows()) return true;
    }
    return false;
  };
  a.Setup(48000, true);
  EXPECT_FALSE(holdsRows());
  const YSpectrumLayer& unread = a.curveLayers[0];
  EXPECT_EQ(*std::max_element(unread.GetSpectrum(), unread.GetSpectrum() + YSpectrumLayer::kPoints), 0.0f);

  FakeGraph first;
  FakeGraph second;
  a.AttachGraph(&first);
  a.AttachGraph(&second);
  float comparison[YSpectrumLayer::kPoints];
  std::fill(comparison, comparison + YSpectrumLayer::kPoints, 0.5f);
  a.curveLayers[1].comparison = comparison;
  a.curveLayers[1].Refresh();
  EXPECT_TRUE(a.curveLayers[1].HoldsRows());
  EXPECT_GT(a.curveLayers[1].GetSpectrum()[100], 0.0f);
  a.DetachGraph(&first);
  EXPECT_TRUE(a.curveLayers[1].HoldsRows()) << "another graph still paints it";
  a.DetachGraph(&second);
  EXPECT_FALSE(holdsRows());
  EXPECT_EQ(a.curveLayers[1].GetSpectrum()[100], 0.0f);
  a.curveLayers[1].comparison = nullptr;
}
// What only graphs read costs an analyzer nothing until a graph asks: the frequency axis is one
// for the process, the level scale is marked by the first styles applied with the graphs.
TEST(SpectrumAnalyzer, AxesCostNothingBeforeAGraph) {
  YSpectrumAnalyzer a;
  YSpectrumAnalyzer b;
  EXPECT_EQ(&a.frequencyAxis, &b.frequencyAxis);
  EXPECT_GT(a.frequencyAxis.GetCount(), 0);
  EXPECT_EQ(a.levelScale.GetCount(), 0);
  a.ApplyStyles(false);
  EXPECT_EQ(a.levelScale.GetCount(), 0) << "styles without the graphs leave the scale to the GUI";
  a.ApplyStyles();
  EXPECT_GT(a.levelScale.GetCount(), 0);
}
}  // namespace spectrum_analyzer_test
