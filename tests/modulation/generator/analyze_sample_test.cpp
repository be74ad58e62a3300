/*
 * Runs recordings made of sine waves through a generator's sample analysis and checks the pitch
 * text, the single period it yields and the harmonic magnitudes. Fill writes a signal into the
 * generator's one-channel AnalysisSample, a test may set position, averaging or detection mode,
 * and AnalyzeSample leaves its results in the same generator. Settings must therefore be in place
 * before the call. The cubic period resampler is tested apart, against a direct evaluation of the
 * Catmull-Rom polynomial.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dsp/samples/ResampleSampleBuffer.h"
#include "modulation/generator/PeriodResampling.h"
#include "modulation/generator/YSignalGenerator.h"
#include "support/StringPrinting.h"

namespace analyze_sample_test {

namespace {

constexpr int N = 8192;

void Fill(YSampleBuffer& buffer, int frames, double rate, const std::function<double(int)>& signal) {
  buffer.Allocate(1, frames);
  buffer.SetSampleRate(rate);
  for (int i = 0; i < frames; ++i) buffer.GetChannel(0)[i] = static_cast<float>(signal(i));
}

double Sine(int i, double hertz, double rate) { return std::sin(2.0 * M_PI * hertz * i / rate); }

// Catmull-Rom in its textbook form, through the four periodic neighbours.
double CatmullRom(const std::vector<float>& p, double t) {
  const int n = static_cast<int>(p.size());
  // C++ keeps the sign of the dividend in %, so n is added before the second %: with n = 7, k = -1
  // gives -1 + 7 = 6, the last sample of the period.
  const auto at = [&](long k) { return static_cast<double>(p[((k % n) + n) % n]); };
  // floor rather than a plain cast keeps u in [0, 1) for negative positions: t = -0.5 gives k = -1
  // and u = 0.5.
  const long k = static_cast<long>(std::floor(t));
  const double u = t - k;
  const double a = at(k - 1), b = at(k), c = at(k + 1), d = at(k + 2);
  return 0.5 * (2 * b + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u * u + (-a + 3 * b - 3 * c + d) * u * u * u);
}

}  // namespace

TEST(PeriodResampling, CubicPeriodMatchesCatmullRom) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  // Periods of 1 and 2 samples are shorter than the four neighbours, so the same sample is read
  // several times; 9000 is longer than the output.
  for (int n : {1, 2, 7, 480, 9000}) {
    SCOPED_TRACE(n);
    std::vector<float> p(n);
    for (float& v : p) v = unit(random);
    // With n / 8191 the last output, i = 8191, lands a full period on and must wrap to sample 0;
    // the negative step walks backwards through the wrap.
    for (double step : {n / 8191.0, 0.37, -0.5}) {
      std::vector<float> out(N);
      ResamplePeriodCubic(p.data(), n, out.data(), step);
      for (int i = 0; i < N; ++i) ASSERT_NEAR(out[i], CatmullRom(p, i * step), 1e-5) << i;
    }
  }
}

TEST(AnalyzeSample, A100HertzSineGivesItsPeriod) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    YSignalGenerator g;
    g.DetectionMode = mode;
    // 48000 / 100 gives the 480 samples and 10 ms expected in the message. The amplitude of 0.8
    // shows that the result is scaled to a peak of 1.
    Fill(g.AnalysisSample, 96000, 48000.0, [](int i) { return 0.8 * Sine(i, 100.0, 48000.0); });
    g.AnalyzeSample();
    const std::string message = Printable(g.AnalysisMessage);
    // Printable shows the line break as \u000A.
    EXPECT_EQ(message.rfind("Sample was analyzed successfully.\\u000ADetected pitch 100", 0), 0u) << message;
    EXPECT_NE(message.find("length of a period 480 samples (10 ms), analyzed 10 ms"), std::string::npos) << message;
    EXPECT_TRUE(g.SampleAvailable);
    EXPECT_EQ(g.Mode, 1);
    EXPECT_EQ(g.Count, 256);
    ASSERT_EQ(g.AnalysisResultSample.GetLength(), N);
    EXPECT_EQ(g.AnalysisResultSample.GetSampleRate(), 48000.0);
    const float* period = g.AnalysisResultSample.GetChannel(0);
    float peak = 0.0f;
    for (int i = 0; i < N; ++i) peak = std::max(peak, std::fabs(period[i]));
    EXPECT_FLOAT_EQ(peak, 1.0f);
    // A quarter into the period the sine is at its top, so the period must start at a rising zero
    // crossing.
    EXPECT_NEAR(period[N / 4], 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(g.SampleMagnitudes[0], 1.0f);
    for (int i = 1; i < 256; ++i) ASSERT_LT(g.SampleMagnitudes[i], 0.1f) << i;
  }
}

TEST(AnalyzeSample, FailuresOnlyTellTheirText) {
  const struct {
    const char* name;
    int frames;
    double rate;
    std::function<double(int)> signal;
    const char* message;
  } rows[] = {
      {"8191 frames", 8191, 48000.0, [](int i) { return Sine(i, 100.0, 48000.0); },
       "Sample was not loaded or is too short."},
      {"silence", 40000, 48000.0, [](int) { return 0.0; }, "Unable to detect the sample pitch."},
      {"no rate", 40000, 0.0, [](int i) { return Sine(i, 100.0, 48000.0); }, "Unable to detect the sample pitch."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    YSignalGenerator g;
    g.SampleAvailable = true;
    // A value left from before: a failed analysis clears SampleAvailable but must leave the
    // magnitudes and the mode alone.
    g.SampleMagnitudes[3] = 0.5f;
    Fill(g.AnalysisSample, row.frames, row.rate, row.signal);
    g.AnalyzeSample();
    EXPECT_EQ(Printable(g.AnalysisMessage), row.message);
    EXPECT_FALSE(g.SampleAvailable);
    EXPECT_EQ(g.SampleMagnitudes[3], 0.5f);
    EXPECT_EQ(g.Mode, 0);
  }
}

TEST(AnalyzeSample, AShortRecordingStartsAtItsFirstFrame) {
  // 12000 frames: 20 % would be frame 2400, but no 16384 frames follow it. The first 2400 frames
  // are a pure sine, the rest carries a strong octave.
  YSignalGenerator g;
  Fill(g.AnalysisSample, 12000, 48000.0, [](int i) {
    return Sine(i, 100.0, 48000.0) + (i < 2400 ? 0.0 : 0.5 * Sine(i, 200.0, 48000.0));
  });
  g.AnalyzeSample();
  ASSERT_TRUE(g.SampleAvailable) << Printable(g.AnalysisMessage);
  // Index 1 is the second harmonic, here the 200 Hz octave. It stays small only if the analysed
  // period comes from the first 2400 frames, which are five pure periods.
  EXPECT_LT(g.SampleMagnitudes[1], 0.05f);
  // From 20 % of a longer recording on, the octave is in every period.
  YSignalGenerator later;
  Fill(later.AnalysisSample, 96000, 48000.0, [](int i) {
    return Sine(i, 100.0, 48000.0) + (i < 2400 ? 0.0 : 0.5 * Sine(i, 200.0, 48000.0));
  });
  later.AnalyzeSample();
  ASSERT_TRUE(later.SampleAvailable);
  EXPECT_GT(later.SampleMagnitudes[1], 0.5f);
}

TEST(AnalyzeSample, AveragingCountsWholePeriodsAndWeightsTheLast) {
  const struct {
    double averaging;
    const char* analyzed;
  } rows[] = {{1.0, "analyzed 10 ms"}, {2.5, "analyzed 30 ms"}, {0.1, "analyzed 0 ms"}, {1e9, "analyzed "}};
  // A period lasts 10 ms, so 2.5 takes three periods, 30 ms, the third with partial weight, while
  // 0.1 takes none. For 1e9 no duration is pinned; the recording holds just 100 periods.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.averaging);
    YSignalGenerator g;
    g.SampleAveraging = row.averaging;
    Fill(g.AnalysisSample, 48000, 48000.0, [](int i) { return Sine(i, 100.0, 48000.0); });
    g.AnalyzeSample();
    ASSERT_TRUE(g.SampleAvailable);
    EXPECT_NE(Printable(g.AnalysisMessage).find(row.analyzed), std::string::npos) << Printable(g.AnalysisMessage);
    const float* period = g.AnalysisResultSample.GetChannel(0);
    if (row.averaging <= 0.1) {
      // Nothing accumulated: the analysis sees silence.
      EXPECT_TRUE(std::all_of(period, period + N, [](float v) { return v == 0.0f; }));
      EXPECT_EQ(g.SampleMagnitudes[0], 0.0f);
    } else {
      EXPECT_FLOAT_EQ(g.SampleMagnitudes[0], 1.0f);
    }
  }
}

TEST(AnalyzeSample, QuickModeFitsThePeriodWithTheWindowedSincResampler) {
  YSignalGenerator g;
  g.DetectionMode = 0;
  g.SamplePosition = 0.0;
  // The shift by 7 frames makes the recording start above zero, so the first rising crossing comes
  // near frame 473 and not at the start.
  Fill(g.AnalysisSample, 96000, 48000.0, [](int i) { return 0.8 * Sine(i + 7, 100.0, 48000.0); });
  g.AnalyzeSample();
  ASSERT_TRUE(g.SampleAvailable) << Printable(g.AnalysisMessage);
  ASSERT_NE(Printable(g.AnalysisMessage).find("length of a period 480 samples"), std::string::npos);
  // The one period taken: from the first rising zero crossing, 480 samples.
  const float* x = g.AnalysisSample.GetChannel(0);
  int l = 1;
  while (!(x[l - 1] < 0.0f && x[l] >= 0.0f)) ++l;
  YSampleBuffer period;
  period.Allocate(1, 480);
  std::copy(x + l, x + l + 480, period.GetChannel(0));
  ResampleSampleBuffer(period, N);
  const float* expected = period.GetChannel(0);
  float peak = 0.0f;
  for (int i = 0; i < N; ++i) peak = std::max(peak, std::fabs(expected[i]));
  const float* result = g.AnalysisResultSample.GetChannel(0);
  // The analysis scales to peak 1, so the reference is divided by its own peak.
  for (int i = 0; i < N; ++i) ASSERT_FLOAT_EQ(result[i], expected[i] / peak) << i;
}

}  // namespace analyze_sample_test
