/*
 * Exercises changes of the analyzer's layout: what they allocate while the settings lock is held,
 * what they keep, what they leave behind when they throw, and how they behave while other threads
 * feed and read. Settings are written to public fields and take effect in Setup, after which noise
 * is fed in blocks and the curves are read back. The allocation tests skip themselves where heap
 * blocks cannot be counted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "analyzer/engine/SpectrumAccumulator.h"
#include "analyzer/engine/SpectrumAnalyzer.h"
#include "foundation/threads/YLocker.h"
#include "support/AllocationCounter.h"
#include "support/ExpectException.h"

namespace analyzer_setup_test {

namespace {

// A module's processing lock that counts the heap blocks its holder takes while holding it.
class AllocationWatchingLock : public YLockable {
 public:
  // The lock can be taken again by its holder, so counting starts only at the outermost level. The
  // depth and the counter are touched only while inner is held, which is what protects them from
  // other threads.
  bool Lock(bool wait, bool exclusive) override {
    if (!inner.Lock(wait, exclusive)) return false;
    if (depth++ == 0) counter.emplace();
    return true;
  }
  void Unlock(bool exclusive) override {
    // The count is added and the counter dropped before inner is released; afterwards another
    // thread could already be starting its own count.
    if (--depth == 0) {
      taken += counter->GetCount();
      counter.reset();
    }
    inner.Unlock(exclusive);
  }

  // Runs on over the whole life of the lock and is not reset, so one allocation in an early step
  // also fails the checks of the later steps.
  int taken = 0;

 private:
  YCriticalSection inner;
  int depth = 0;
  std::optional<AllocationCounter> counter;
};

// The same seed gives the same samples, so two analyzers can be fed identical input and different
// seeds tell old input from new.
std::vector<float> Noise(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(random);
  return x;
}

// Feeds x to both channels in blocks of 500 frames, first to the analyzer's own sources and then
// to the capture. A remainder shorter than a block is dropped: 1000 samples make 2 blocks, 1200
// would also make 2.
void Feed(YSpectrumAnalyzer& a, YAnalyzerChannel& capture, const std::vector<float>& x) {
  float* stereo[] = {const_cast<float*>(x.data()), const_cast<float*>(x.data())};
  for (int start = 0; start + 500 <= static_cast<int>(x.size()); start += 500) {
    float* block[] = {stereo[0] + start, stereo[1] + start};
    a.FeedAnalyzerSources(block, block, block, 500, 2);
    a.FeedAnalysisChannel(block, 500, 2, capture, true);
  }
}

// Joins the 1024 points of the five kinds into one vector of 5120 values, so that two channels can
// be compared with a single equality.
std::vector<float> ReadAll(YSpectrumAnalyzer& a, YAnalyzerChannel& channel) {
  std::vector<float> all;
  float out[1024];
  for (int kind = 0; kind < 5; ++kind) {
    a.GetSpectrum(channel, out, kind, 0.0);
    all.insert(all.end(), out, out + 1024);
  }
  return all;
}

}  // namespace

TEST(SpectrumAnalyzerSetup, LayoutChangesAllocateNothingUnderTheSettingsLock) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  { AllocationCounter warmUp; }
  AllocationWatchingLock processing;
  // Declared after the lock it points to, so the analyzer is destroyed first and its settingsLock
  // does not dangle.
  YSpectrumAnalyzer a;
  a.settingsLock = &processing;
  a.enableWhenHidden = true;
  for (bool& on : a.curveEnabled) on = true;
  YAnalyzerChannel capture;
  a.RegisterChannel(&capture, 2);
  const auto x = Noise(6000, 4);
  struct Step {
    const char* name;
    void (*change)(YSpectrumAnalyzer&);
    double rate;
  };
  const Step steps[] = {
      {"first set-up", [](YSpectrumAnalyzer&) {}, 48000},
      {"FFT size", [](YSpectrumAnalyzer& s) { s.fftSizePow = 14; }, 48000},
      {"rate with decimation", [](YSpectrumAnalyzer&) {}, 192000},
      {"super resolution", [](YSpectrumAnalyzer& s) { s.superResolution = true; }, 192000},
      {"back to one level", [](YSpectrumAnalyzer& s) { s.superResolution = false; }, 44100},
      {"average length", [](YSpectrumAnalyzer& s) { s.averageLength = 2.0; }, 44100},
      {"time resolution", [](YSpectrumAnalyzer& s) { s.timeResolution = 0.5; }, 44100},
      {"window type", [](YSpectrumAnalyzer& s) { s.windowType = 8; }, 44100},
      {"kinds", [](YSpectrumAnalyzer& s) { s.curveEnabled[2] = false; }, 44100},
  };
  // The steps build on each other: a setting stays as an earlier step left it, and only the named
  // one or the rate changes.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(a);
    a.Setup(step.rate, true);
    {
      // Feeding runs under the same lock, as in real processing, so an allocation that Setup
      // postponed to the first block would be counted too.
      YLocker audio(&processing);
      Feed(a, capture, x);
    }
    EXPECT_TRUE(capture.IsConfigured());
    EXPECT_EQ(processing.taken, 0);
  }
  a.smoothness = 0.2;
  a.UpdateSmoothing();
  YAnalyzerChannel second;
  a.RegisterChannel(&second, -1);
  a.ApplySettings(true);
  EXPECT_TRUE(second.IsConfigured());
  EXPECT_EQ(processing.taken, 0) << "smoothing and registering";
}

TEST(SpectrumAnalyzerSetup, AnUnchangedSetupAllocatesNothingAndKeepsWhatWasGathered) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  for (bool superResolution : {false, true}) {
    SCOPED_TRACE(superResolution);
    YSpectrumAnalyzer a;
    a.superResolution = superResolution;
    a.enableWhenHidden = true;
    YAnalyzerChannel capture;
    a.RegisterChannel(&capture, 2);
    a.Setup(96000, true);
    Feed(a, capture, Noise(20000, 9));
    std::vector<float> before(1024), after(1024);
    a.GetSpectrum(capture, before.data(), 1, 0.0);
    // Counting starts after the result vectors exist and is read before the second GetSpectrum, so
    // it covers the repeated Setup alone.
    AllocationCounter counter;
    a.Setup(96000, true);
    EXPECT_EQ(counter.GetCount(), 0);
    a.GetSpectrum(capture, after.data(), 1, 0.0);
    EXPECT_EQ(before, after) << "the capture's long-term average survives";
  }
}

TEST(SpectrumAnalyzerSetup, ResultsDoNotDependOnEarlierLayouts) {
  auto configure = [](YSpectrumAnalyzer& a) {
    a.enableWhenHidden = true;
    for (bool& on : a.curveEnabled) on = true;
  };
  YSpectrumAnalyzer direct;
  configure(direct);
  YAnalyzerChannel directCapture;
  direct.RegisterChannel(&directCapture, 0x21);
  direct.Setup(48000, true);

  YSpectrumAnalyzer changed;
  configure(changed);
  YAnalyzerChannel changedCapture;
  changed.RegisterChannel(&changedCapture, 0x21);
  // Takes a detour through a smaller transform, another rate and super resolution, and gathers
  // noise on the way. The last Setup matches that of the direct analyzer, so any leftover samples
  // or averages would show as a difference.
  changed.fftSizePow = 10;
  changed.Setup(44100, true);
  changed.superResolution = true;
  changed.Setup(192000, true);
  Feed(changed, changedCapture, Noise(3000, 2));
  changed.superResolution = false;
  changed.fftSizePow = 12;
  changed.Setup(48000, true);

  const auto x = Noise(48000, 8);
  Feed(direct, directCapture, x);
  Feed(changed, changedCapture, x);
  EXPECT_EQ(ReadAll(direct, direct.channels[0]), ReadAll(changed, changed.channels[0]));
  EXPECT_EQ(ReadAll(direct, directCapture), ReadAll(changed, changedCapture));
  // Equal curves could still hide a different position in the input buffer, which would shift
  // later frames.
  EXPECT_EQ(direct.channels[0].levels[0].fill, changed.channels[0].levels[0].fill);
}

TEST(SpectrumAnalyzerSetup, AFailedLayoutKeepsTheCurrentOne) {
  YSpectrumAnalyzer a;
  a.enableWhenHidden = true;
  a.Setup(48000, true);
  // The layout must be replaced as a whole or not at all: after the exception the size is still
  // 4096, with 4096 / 2 = 2048 magnitudes.
  ExpectYException([&] { a.SetAnalysisLayout(48000, 1000, 20000.0, 0.0); }, "Invalid FFT size.");
  EXPECT_EQ(a.GetFFTSize(), 4096);
  EXPECT_EQ(a.magnitudes.GetLength(), 2048);
  // The setting itself stays at 9 after the failure, while the rate and window in use remain those
  // of the last Setup that succeeded.
  a.windowType = 9;
  ExpectYException([&] { a.Setup(44100, true); }, "Unknown signal window type.");
  EXPECT_EQ(a.shape.rate, 48000.0);
  EXPECT_EQ(a.window.GetLength(), 4096);
  const auto x = Noise(8192, 1);
  // Two full transforms of 4096 samples, enough to produce a spectrum from the layout that was
  // kept.
  a.FeedChannel(a.channels[0], x.data(), 8192);
  float out[1024];
  a.GetSpectrum(a.channels[0], out, 0, 0.0);
  EXPECT_GT(out[500], 0.0f) << "the analyzer still works";
}

TEST(SpectrumAnalyzerSetupThreads, LayoutChangesWhileFeedingAndReading) {
  YSpectrumAnalyzer a;
  YCriticalSection processing;
  a.settingsLock = &processing;
  a.enableWhenHidden = true;
  YAnalyzerChannel capture;
  a.RegisterChannel(&capture, 2);
  a.Setup(48000, true);
  // Shared by three threads: the feeder sets it, which ends the reader and cuts the layout changes
  // short.
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    const auto x = Noise(1000, 5);
    for (int i = 0; i < 200; ++i) {
      YLocker locker(&processing);
      Feed(a, capture, x);
    }
    done = true;
  });
  std::thread reader([&] {
    float out[1024];
    while (!done) a.GetSpectrum(capture, out, 1, 0.0);
  });
  // Cycles through sizes 1024, 2048 and 4096, turns super resolution on in one round of four and
  // alternates the rate, so that buffers and levels keep changing under the other two threads.
  for (int i = 0; i < 30 && !done; ++i) {
    a.fftSizePow = 10 + i % 3;
    a.superResolution = i % 4 == 3;
    a.Setup(i % 2 == 0 ? 48000 : 192000, true);
  }
  feeder.join();
  reader.join();
  // No values are compared, because they depend on timing. The test passes by finishing without a
  // crash, a deadlock or an escaped exception.
  SUCCEED();
}

}  // namespace analyzer_setup_test
