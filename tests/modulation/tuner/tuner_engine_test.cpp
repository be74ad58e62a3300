/*
 * Drives the tuner engine through feeding, settings and rate changes, and looks at what its two
 * detectors, the tuner and the string tuner, received or concluded. Most tests set the engine up,
 * hand it one channel of samples and read the detectors' fill positions, which show whether a
 * block was taken. One test goes through a plug-in and its analysis host instead, and one counts
 * allocations during steady feeding. The last runs a feeding and a reading thread against changing
 * settings.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "dsp/pitch/PitchSignals.h"
#include "foundation/threads/YCriticalSection.h"
#include "modulation/tuner/YTunerEngine.h"
#include "plugin/base/YAnalysisHost.h"
#include "support/AllocationCounter.h"
#include "support/PluginFixtures.h"
#include "support/SubBlockPlugin.h"

namespace tuner_engine_test {

namespace {

constexpr double kRate = 48000.0;

YTunerSettings Switches(bool tuner, bool polyTuner) {
  YTunerSettings settings;
  settings.tunerEnabled = tuner;
  settings.polyTunerEnabled = polyTuner;
  return settings;
}

TEST(TunerEngine, TheFeedFollowsBothSwitchesAndTheStringsView) {
  struct Row {
    bool tunerEnabled;
    bool polyTunerEnabled;
    bool stringsViewOff;
    bool tunerFed;
    bool polyTunerFed;
  };
  // The tuner is fed exactly when its own switch is on. The string tuner is fed when its switch is
  // on, or when the tuner is on and the strings view is off, as in the row {true, false, true}.
  const Row rows[] = {
      {false, false, false, false, false}, {false, false, true, false, false}, {false, true, false, false, true},
      {false, true, true, false, true},    {true, false, false, true, false},  {true, false, true, true, true},
      {true, true, false, true, true},     {true, true, true, true, true},
  };
  const std::vector<float> samples(300, 0.25f);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "tuner " << row.tunerEnabled << ", strings " << row.polyTunerEnabled
                                    << ", strings view off " << row.stringsViewOff);
    // A new engine for each row, so that both fill positions start at 0 and 300 means this block
    // was taken.
    YTunerEngine engine;
    engine.Setup(kRate, 512);
    engine.ApplySettings(Switches(row.tunerEnabled, row.polyTunerEnabled));
    engine.SetStringsViewOff(row.stringsViewOff);
    engine.Feed(samples.data(), 300);
    EXPECT_EQ(engine.GetTuner().GetFillPosition(), row.tunerFed ? 300 : 0);
    EXPECT_EQ(engine.GetPolyTuner().GetFillPosition(), row.polyTunerFed ? 300 : 0);
  }
}

// An editor's analysis object with a tuner in slot 4, handing it the first channel as the tuner
// display will.
class TunerSlotHost final : public YAnalysisHost {
 public:
  static constexpr std::int32_t kSlot = 4;
  YLockable& GetLock() override { return lock; }
  bool IsActive() const override { return true; }
  YPluginFeature* GetAnalyzer(std::int32_t) override { return nullptr; }
  YPluginFeature* GetTuner(std::int32_t slot) override { return slot == kSlot ? &engine : nullptr; }
  void FeedSlot(std::int32_t slot, const float* const* channels, std::int32_t, std::int32_t samples) override {
    if (slot == kSlot) engine.Feed(channels[0], samples);
  }

  YCriticalSection lock;
  YTunerEngine engine;
};

TEST(TunerEngine, ThePlugInSetsUpAndFeedsTheEngineInItsTunerSlot) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  SubBlockPlugin plugin{CreationInfoFor(module)};
  TunerSlotHost host;
  plugin.SetAnalysisHost(&host);
  plugin.sampleRate = 96000.0;
  plugin.SetupAnalyzers(true);
  // The sizes show that the plug-in passed on its 96 kHz rate: the string tuner's window is twice
  // the 16384 samples it has at 48 kHz, and so spans the same time.
  EXPECT_EQ(host.engine.GetTuner().GetBlockSize(), 8192);
  EXPECT_EQ(host.engine.GetPolyTuner().GetBlockSize(), 32768);
  plugin.SetProcessChannelCount(2);
  plugin.GetContextRecord().captures = std::make_unique<YPluginContextRecord::CaptureRecord[]>(16);
  const std::vector<float> first(700, 0.5f);
  const std::vector<float> second(700, 0.0f);
  const float* channels[2] = {first.data(), second.data()};
  // The capture holds 700 samples in two channels. The host passes on one channel, so the
  // detectors advance by 700 and not by 1400.
  plugin.GetContextRecord().captures[TunerSlotHost::kSlot] = {700, channels, 2};
  plugin.FeedAnalyzers();
  EXPECT_EQ(host.engine.GetTuner().GetFillPosition(), 700);
  EXPECT_EQ(host.engine.GetPolyTuner().GetFillPosition(), 700);
  // The host was declared after the plug-in and is destroyed before it, so it is detached here
  // rather than leaving the plug-in with a pointer to a dead object.
  plugin.SetAnalysisHost(nullptr);
}

TEST(TunerEngine, ABusyDetectorMissesTheBlockAndNothingArrivesWithoutSamples) {
  YTunerEngine engine;
  engine.Setup(kRate, 512);
  const std::vector<float> samples(300, 0.25f);
  // A null pointer, a count of zero and a negative count each leave the fill position alone.
  engine.Feed(nullptr, 300);
  engine.Feed(samples.data(), 0);
  engine.Feed(samples.data(), -5);
  EXPECT_EQ(engine.GetTuner().GetFillPosition(), 0);
  std::atomic<bool> held{false};
  std::atomic<bool> fed{false};
  // The two flags fix the order: the feed starts once the other thread owns the string tuner's
  // lock, and the lock is released after the feed has returned. A feed that waited for the lock
  // would hang the test, since the holder is itself waiting for fed.
  std::thread holder([&] {
    engine.GetPolyTuner().GetLock().Lock(true, true);
    held = true;
    while (!fed) std::this_thread::yield();
    engine.GetPolyTuner().GetLock().Unlock(true);
  });
  while (!held) std::this_thread::yield();
  engine.Feed(samples.data(), 300);
  fed = true;
  holder.join();
  // Each detector has its own lock, so the tuner still takes the block, while the string tuner's
  // share is dropped and not delivered later.
  EXPECT_EQ(engine.GetTuner().GetFillPosition(), 300);
  EXPECT_EQ(engine.GetPolyTuner().GetFillPosition(), 0);
}

TEST(TunerEngine, AppliedSettingsAreKeptWithinWhatTheDetectorsHandle) {
  YTunerEngine engine;
  engine.Setup(kRate, 512);
  YTunerSettings settings;
  settings.baseFrequency = 0.0;
  settings.harmonicCount = 40;
  settings.notes[2] = 200;
  settings.minFrequency = 900.0;
  settings.maxFrequency = 100.0;
  engine.ApplySettings(settings);
  // Values outside a range move to its nearer end: 0 Hz to 400, 40 harmonics to 8, note 200 to
  // 127. The reversed limits 900 and 100 are swapped instead.
  EXPECT_EQ(engine.GetSettings().baseFrequency, 400.0);
  EXPECT_EQ(engine.GetSettings().harmonicCount, 8);
  EXPECT_EQ(engine.GetSettings().notes[2], 127);
  EXPECT_EQ(engine.GetTuner().detector.minFrequency, 100.0);
  EXPECT_EQ(engine.GetTuner().detector.maxFrequency, 900.0);
  // Note 127 lies 58 semitones above note 69, which carries the base frequency, here already
  // raised to 400 Hz.
  EXPECT_DOUBLE_EQ(engine.GetPolyTuner().GetStringFrequency(2), 400.0 * std::exp2(58.0 / 12.0));
}

TEST(TunerEngine, FeedingWindowsAllocatesNothing) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator";
  YTunerEngine engine;
  engine.Setup(kRate, 512);
  const std::vector<float> tone = Tones({{110.0, 0.3}, {220.0, 0.2}, {330.0, 0.1}, {440.0, 0.05}}, 48000, kRate);
  // One full string tuner window goes in before counting starts, so work done for the first window
  // is not counted.
  engine.Feed(tone.data(), 16384);
  AllocationCounter counter;
  // The loop feeds 61 blocks, 31232 samples, which is more than another whole window; detection
  // therefore runs while allocations are counted.
  for (int at = 16384; at + 512 <= 48000; at += 512) engine.Feed(tone.data() + at, 512);
  EXPECT_EQ(counter.GetCount(), 0);
  // String 2 is tuned to 110 Hz by default. Its detection proves that the windows were analysed
  // and not merely skipped without allocating.
  EXPECT_TRUE(engine.GetPolyTuner().IsDetected(2));
}

TEST(TunerEngineThreads, SettingsAndRatesChangeWhileAnotherThreadFeedsAndTheEditorReads) {
  YTunerEngine engine;
  engine.Setup(kRate, 512);
  const std::vector<float> tone = Tones({{110.0, 0.3}, {220.0, 0.2}, {330.0, 0.1}, {440.0, 0.05}}, 48000, kRate);
  std::atomic<bool> done{false};
  // Paced as blocks come: a feed that took the locks again the moment it let them go would starve
  // the settings' wait for them on a loaded machine (the locks are not fair).
  std::thread audio([&] {
    int at = 0;
    while (!done.load()) {
      engine.Feed(tone.data() + at, 512);
      // Keeps the start below 47488 so that 512 samples always remain in the tone: after 47104 the
      // next start is 47616 - 47488 = 128.
      at = (at + 512) % (48000 - 512);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  std::thread editor([&] {
    double frequency = 0.0;
    double deviation = 0.0;
    YString text;
    while (!done.load()) {
      // The results are not checked; these reads exist to overlap with the feeding and the changes
      // of settings.
      engine.GetTuner().GetNote(frequency, deviation, text);
      for (std::int32_t slot = 0; slot < YPolyTuner::kStringCount; ++slot) {
        if (engine.GetPolyTuner().IsDetected(slot)) deviation += engine.GetPolyTuner().GetDeviation(slot);
      }
    }
  });
  // The differing periods of the remainders mix the modes, switches, harmonic counts and rates
  // from round to round.
  for (int round = 0; round < 40; ++round) {
    YTunerSettings settings;
    settings.highAccuracy = round % 2 == 0;
    settings.pitchDetectionMode = round % 3;
    settings.baseFrequency = 430.0 + round;
    settings.notes[0] = round;
    settings.harmonicCount = 1 + round % 8;
    settings.polyTunerEnabled = round % 5 != 0;
    engine.ApplySettings(settings);
    engine.Setup(round % 4 == 0 ? 44100.0 : kRate, 512);
  }
  // Both loops end on this flag, and both threads are joined before the engine they use is
  // destroyed.
  done = true;
  audio.join();
  editor.join();
  // The last round is 39, and its note also survives the Setup call that followed it.
  EXPECT_EQ(engine.GetSettings().notes[0], 39);
}

}  // namespace

}  // namespace tuner_engine_test
