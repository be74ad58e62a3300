#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/system/YException.h"
#include "gui/editors/graph/EnvelopeViewFixture.h"
#include "gui/editors/graph/MonoWave.h"
#include "gui/editors/graph/SampleLevels.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// 2 s at 48 kHz whose 10 ms intervals peak at known, varying levels, the sign alternating.
std::vector<std::int16_t> SteppedLevels() {
  std::vector<std::int16_t> samples(96000);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::size_t interval = i / 480;
    const int peak = int(1000 + (interval * 7919) % 30000);
    const int position = int(i % 480);
    const int value = position == int(interval % 480) ? peak : peak / 3;
    samples[i] = std::int16_t((i % 2) != 0 ? -value : value);
  }
  return samples;
}

// The level curve a plain loop gives: the peak magnitude of each interval from first to stop,
// divided by the largest, scaled into the y range.
std::vector<double> NaiveLevels(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t stop,
                                std::size_t interval, double minY, double maxY) {
  std::vector<double> levels;
  for (std::size_t t = first; t < stop; t += interval) {
    double level = 0.0;
    for (std::size_t i = t; i < std::min(samples.size(), t + interval); ++i)
      level = std::max(level, std::fabs(samples[i] / 32768.0));
    levels.push_back(level);
  }
  const double peak = std::max(*std::max_element(levels.begin(), levels.end()), 1e-10);
  for (double& level : levels) level = level * (maxY - minY) / peak + minY;
  return levels;
}

class SampleLevelsTest : public EnvelopeViewTest {
 protected:
  std::vector<double> Xs() {
    std::vector<double> xs;
    for (std::int32_t i = 0; i < Envelope().GetCount(); ++i) xs.push_back(Envelope().GetPoint(i).X);
    return xs;
  }
  std::vector<double> Ys() {
    std::vector<double> ys;
    for (std::int32_t i = 0; i < Envelope().GetCount(); ++i) ys.push_back(Envelope().GetPoint(i).Y);
    return ys;
  }
  static void Fill(YSampleBuffer& sample, const std::vector<float>& values, double rate) {
    sample.Prepare(1, rate, std::int32_t(values.size()), true);
    std::copy(values.begin(), values.end(), sample.GetChannel(0));
  }

  TemporaryFolder folder;
};

TEST_F(SampleLevelsTest, AWaveFileOfKnownStepsGivesOnePointPerIntervalScaledToItsLoudest) {
  const std::vector<std::int16_t> samples = SteppedLevels();
  folder.Write("steps.wav", MonoWave(samples, 48000));
  Envelope().MinY = 0.25;
  Envelope().MaxY = 0.75;
  YSampleBuffer sample;
  AnalyseAudioFile(*view, sample, folder.Path("steps.wav"), 0.01, 0.0, 1.0);

  EXPECT_EQ(sample.GetLength(), 96000);
  EXPECT_EQ(sample.GetSampleRate(), 48000.0);
  // End 1 s is frame 48000: 100 intervals of 480 samples, x stepping by the x range over 100.
  const std::vector<double> expected = NaiveLevels(samples, 0, 48000, 480, 0.25, 0.75);
  ASSERT_EQ(Envelope().GetCount(), 100);
  const std::vector<double> xs = Xs(), ys = Ys();
  for (std::size_t k = 0; k < 100; ++k) {
    EXPECT_NEAR(xs[k], k / 100.0, 1e-12) << k;
    EXPECT_NEAR(ys[k], expected[k], 1e-6) << k;
  }
  EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), 0.75, 1e-12);
  EXPECT_EQ(changes.count, 1);
}

// sox writes four quarter seconds of a sine at known peaks (16 kHz: the FLAC reader takes no rate
// below 11 kHz); read as WAV and as FLAC, each quarter is one point at its peak over the loudest.
TEST_F(SampleLevelsTest, FilesSoxWroteGiveTheirKnownLevelSteps) {
  const std::vector<double> volumes = {0.2, 0.4, 0.8, 0.6};
  std::string parts;
  for (std::size_t k = 0; k < volumes.size(); ++k) {
    const std::string part = folder.Native("part" + std::to_string(k) + ".wav");
    ASSERT_EQ(std::system(("sox -D -n -r 16000 -c 1 -b 16 '" + part + "' synth 0.25 sine 100 vol " +
                           std::to_string(volumes[k])).c_str()),
              0);
    parts += " '" + part + "'";
  }
  for (const char* name : {"steps.wav", "steps.flac"}) {
    ASSERT_EQ(std::system(("sox -D" + parts + " '" + folder.Native(name) + "'").c_str()), 0) << name;
    YSampleBuffer sample;
    AnalyseAudioFile(*view, sample, folder.Path(name), 0.25, 0.0, 1.0);
    const std::vector<double> ys = Ys();
    ASSERT_EQ(ys.size(), volumes.size()) << name;
    for (std::size_t k = 0; k < ys.size(); ++k) EXPECT_NEAR(ys[k], volumes[k] / 0.8, 1e-3) << name << " " << k;
  }
}

TEST_F(SampleLevelsTest, TheMarksAndTheDetailChooseTheIntervals) {
  const std::vector<std::int16_t> samples = SteppedLevels();
  folder.Write("steps.wav", MonoWave(samples, 48000));
  YSampleBuffer sample;
  AnalyseAudioFile(*view, sample, folder.Path("steps.wav"), 0.01, 0.0, 1.0);
  struct Case {
    double detail, start, end;
    std::size_t first, stop, interval;
  };
  // An end beyond the file stops at the last frame; a detail is rounded to whole samples.
  for (const Case& c : {Case{0.01, 0.5, 1.5, 24000, 72000, 480}, Case{0.02, 1.0, 5.0, 48000, 95999, 960},
                        Case{0.00501, -1.0, 0.1, 0, 4800, 240}, Case{1.0, 0.0, 2.0, 0, 95999, 48000}}) {
    AnalyseSampleLevels(*view, sample, c.detail, c.start, c.end);
    const std::vector<double> expected = NaiveLevels(samples, c.first, c.stop, c.interval, 0.0, 1.0);
    const std::vector<double> ys = Ys(), xs = Xs();
    ASSERT_EQ(ys.size(), expected.size()) << c.detail << " " << c.start;
    for (std::size_t k = 0; k < ys.size(); ++k) {
      EXPECT_NEAR(ys[k], expected[k], 1e-6) << k;
      EXPECT_NEAR(xs[k], double(k * c.interval) / double(c.stop - c.first), 1e-12) << k;
    }
  }
}

TEST_F(SampleLevelsTest, SilenceNonFiniteSamplesAndAnEmptyPartAreHandled) {
  YSampleBuffer sample;
  Fill(sample, std::vector<float>(800, 0.0f), 8000.0);
  AnalyseSampleLevels(*view, sample, 0.01, 0.0, 1.0);
  ASSERT_EQ(Envelope().GetCount(), 10);
  for (double y : Ys()) EXPECT_EQ(y, 0.0);

  // Detail 0.0001 at 8000 Hz is one sample an interval; NaN and infinity count as silence; the
  // part ends at the last frame.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Fill(sample, {0.5f, nan, -0.25f, inf, -1.0f}, 8000.0);
  AnalyseSampleLevels(*view, sample, 0.0001, 0.0, 1.0);
  EXPECT_EQ(Ys(), (std::vector<double>{1.0, 0.0, 0.5, 0.0}));

  // A start after the end deletes the points and makes none.
  AnalyseSampleLevels(*view, sample, 0.0001, 0.0005, 0.0001);
  EXPECT_EQ(Envelope().GetCount(), 0);
}

TEST_F(SampleLevelsTest, TheViewsPointLimitBoundsTheCurve) {
  YSampleBuffer sample;
  Fill(sample, std::vector<float>(8000, 0.5f), 8000.0);
  view->MaxPoints = 7;
  AnalyseSampleLevels(*view, sample, 0.0001, 0.0, 1.0);
  EXPECT_EQ(Envelope().GetCount(), 7);
}

TEST_F(SampleLevelsTest, AFileThatCannotBeReadChangesNothing) {
  Envelope().AddPoint(0.2, 0.3);
  Envelope().AddPoint(0.7, 0.9);
  YSampleBuffer sample;
  Fill(sample, {0.5f, 0.25f}, 8000.0);
  folder.Write("noise.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24));
  folder.Write("empty.flac", "");
  for (const char* name : {"noise.wav", "empty.flac", "missing.wav"}) {
    EXPECT_THROW(AnalyseAudioFile(*view, sample, folder.Path(name), 0.01, 0.0, 1.0), YException) << name;
    EXPECT_EQ(Xs(), (std::vector<double>{0.2, 0.7})) << name;
    EXPECT_EQ(Ys(), (std::vector<double>{0.3, 0.9})) << name;
    EXPECT_EQ(sample.GetLength(), 2) << name;
  }
  EXPECT_EQ(changes.count, 0);
}

}  // namespace
