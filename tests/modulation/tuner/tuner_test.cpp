/*
 * Drives the tuner engine through its public calls and reads the result back from its two tuners,
 * the single-note one and the one for strings. Some tests write a pitch straight into the
 * detector, so note naming is checked without audio; the last one feeds a synthetic tone through
 * the engine instead. ApplySettings and Setup are called in either order, and the block sizes must
 * follow both the accuracy and the rate each time. Reading a note goes through the tuner's lock,
 * which one test holds from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "dsp/pitch/PitchSignals.h"
#include "modulation/tuner/YTuner.h"
#include "modulation/tuner/YTunerEngine.h"
#include "support/StringPrinting.h"

namespace {

struct Note {
  bool found;
  double frequency;
  double deviation;
  std::string text;
};

// The outputs start as zeros and an empty string, so a call that reports no note leaves a defined
// Note to compare.
Note ReadNote(YTuner& tuner) {
  Note note{false, 0.0, 0.0, ""};
  YString text;
  note.found = tuner.GetNote(note.frequency, note.deviation, text);
  note.text = Printable(text);
  return note;
}

TEST(Tuner, NamesTheNearestNoteOfThePitchStandardAndTheDeviationFromIt) {
  struct Row {
    double base;
    double frequency;
    bool found;
    const char* text;
    double deviation;
  };
  const Row rows[] = {
      {440.0, 440.0, true, "A4", 0.0},       {440.0, 445.0, true, "A4", 0.1956},   {442.0, 440.0, true, "A4", -0.0785},
      {440.0, 261.63, true, "C4", 0.0003},   {440.0, 27.5, true, "A0", 0.0},       {440.0, 4186.01, true, "C8", 0.0},
      {440.0, 466.16, true, "A#4", -0.0001}, {440.0, 452.9, true, "A#4", -0.4997}, {440.0, 8.1758, true, "C-1", 0.0},
      {440.0, 0.0, false, "", 0.0},          {440.0, -1.0, false, "", 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.base << " " << row.frequency);
    YTunerEngine engine;
    YTunerSettings settings;
    settings.baseFrequency = row.base;
    engine.ApplySettings(settings);
    YTuner& tuner = engine.GetTuner();
    tuner.detector.pitch = row.frequency;
    const Note note = ReadNote(tuner);
    EXPECT_EQ(note.found, row.found);
    // The frequency is handed out as detected even when no note is found, so 0.0 and -1.0 must
    // come back unchanged.
    EXPECT_EQ(note.frequency, row.frequency);
    if (!row.found) continue;
    EXPECT_EQ(note.text, row.text);
    EXPECT_NEAR(note.deviation, row.deviation, 1e-4);
  }
}

TEST(Tuner, ABusyLockShowsTheLastNoteRead) {
  YTunerEngine engine;
  YTuner& tuner = engine.GetTuner();
  tuner.detector.pitch = 440.0;
  EXPECT_EQ(ReadNote(tuner).text, "A4");
  std::thread holder;
  {
    // Another thread holds the lock, as a push or a reconfiguration would.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    holder = std::thread([&] {
      tuner.GetLock().Lock(true, true);
      held = true;
      while (!release) std::this_thread::yield();
      tuner.GetLock().Unlock(true);
    });
    while (!held) std::this_thread::yield();
    // The read has to happen before release is set, while the other thread still owns the lock.
    const Note busy = ReadNote(tuner);
    release = true;
    // Joined before the checks and before the flags go out of scope, since the holder's lambda
    // refers to both of them.
    holder.join();
    EXPECT_TRUE(busy.found);
    EXPECT_EQ(busy.text, "A4");
  }
  tuner.detector.pitch = 261.63;
  EXPECT_EQ(ReadNote(tuner).text, "C4");
}

TEST(Tuner, WindowsFollowTheRateTheAccuracyAndTheStringTunersLongerReference) {
  struct Row {
    double rate;
    std::int32_t highAccuracy;
    std::int32_t lowAccuracy;
    std::int32_t strings;
  };
  // Windows double with each doubling of the rate, while 44100 and 48000 share one size. Low
  // accuracy is four times as long as high: 16384 against 4096 samples at 48000, about 341 ms
  // against 85 ms.
  const Row rows[] = {{22050.0, 2048, 8192, 8192},
                      {44100.0, 4096, 16384, 16384},
                      {48000.0, 4096, 16384, 16384},
                      {96000.0, 8192, 32768, 32768},
                      {192000.0, 16384, 65536, 65536}};
  for (const Row& row : rows) {
    for (const bool high : {true, false}) {
      SCOPED_TRACE(testing::Message() << row.rate << (high ? " high accuracy" : " low accuracy"));
      YTunerEngine engine;
      YTunerSettings settings;
      settings.highAccuracy = high;
      // The accuracy is chosen before the rate is known, so Setup has to keep it when it sizes the
      // windows.
      engine.ApplySettings(settings);
      engine.Setup(row.rate, 512);
      EXPECT_EQ(engine.GetTuner().GetBlockSize(), high ? row.highAccuracy : row.lowAccuracy);
      EXPECT_EQ(engine.GetTuner().detector.windowLength, engine.GetTuner().GetBlockSize());
      EXPECT_EQ(engine.GetPolyTuner().GetBlockSize(), row.strings);
      EXPECT_EQ(engine.GetPolyTuner().detector.windowLength, row.strings);
      EXPECT_DOUBLE_EQ(engine.GetPolyTuner().GetSampleRate(), row.rate);
    }
  }
}

TEST(Tuner, IsBuiltWithTheTunersAnalysisSettings) {
  // No settings are applied here, so these are the values the engine starts with.
  YTunerEngine engine;
  engine.Setup(48000.0, 512);
  const YTuner& tuner = engine.GetTuner();
  EXPECT_DOUBLE_EQ(tuner.GetOverlapFraction(), 0.8);
  EXPECT_DOUBLE_EQ(tuner.detector.averagingTime, 0.1);
  EXPECT_DOUBLE_EQ(tuner.detector.stabilization, 0.75);
  EXPECT_DOUBLE_EQ(tuner.detector.levelThreshold, 0.001);
  EXPECT_EQ(tuner.detector.harmonicCount, 8);
  EXPECT_EQ(tuner.detector.minFrequency, 20.0);
  EXPECT_EQ(tuner.detector.maxFrequency, 1000.0);
  const YPolyTuner& strings = engine.GetPolyTuner();
  EXPECT_DOUBLE_EQ(strings.GetOverlapFraction(), 0.875);
  EXPECT_EQ(strings.detector.minFrequency, 20.0);
  EXPECT_EQ(strings.detector.maxFrequency, 20000.0);
}

TEST(Tuner, AppliedSettingsReachTheDetectorAndAnInTuneNoteIsRead) {
  YTunerEngine engine;
  engine.Setup(48000.0, 512);
  YTunerSettings settings;
  settings.minFrequency = 50.0;
  settings.maxFrequency = 2000.0;
  settings.stabilization = 0.2;
  settings.pitchDetectionMode = YTunerSettings::Spectrum;
  settings.highAccuracy = false;
  engine.ApplySettings(settings);
  YTuner& tuner = engine.GetTuner();
  EXPECT_EQ(tuner.detector.minFrequency, 50.0);
  EXPECT_EQ(tuner.detector.maxFrequency, 2000.0);
  EXPECT_EQ(tuner.detector.averagingTime, 0.2);
  // 0.2 s in hops of 16384 × 0.2 samples.
  EXPECT_EQ(tuner.detector.averagingCount, 3);
  EXPECT_EQ(tuner.detector.mode, 1);
  EXPECT_EQ(tuner.GetBlockSize(), 16384);
  // One second of 220 Hz with its second and third harmonics. The harmonics must not win: the note
  // is A3, not A4.
  const std::vector<float> tone = Tones({{220.0, 0.3}, {440.0, 0.2}, {660.0, 0.1}}, 48000, 48000.0);
  engine.Feed(tone.data(), static_cast<std::int32_t>(tone.size()));
  const Note note = ReadNote(tuner);
  ASSERT_TRUE(note.found);
  EXPECT_EQ(note.text, "A3");
  EXPECT_NEAR(note.deviation, 0.0, 0.01);
}

}  // namespace
