/*
 * Checks a pitch detector that is fed one spectrum or one block of samples at a time.
 * AnalyzeSpectrum takes in a frame and UpdatePitch then brings the reported pitch up to date,
 * where -1 means none yet; EstimatePeriod works on the samples themselves. Setup derives the hop,
 * the bins and the counts from overlap, rate and window length, so most settings are written
 * before it, while a changed frequency range needs UpdateBinRange.
 */
#include "dsp/pitch/YPitchDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/pitch/PitchSignals.h"

namespace {

// A Perm spectrum of n samples with real magnitudes at the given bins and zero phases.
std::vector<float> Spectrum(int n, std::initializer_list<std::pair<int, float>> bins) {
  std::vector<float> spectrum(n, 0.0f);
  // Bin b has its real part at 2b and its imaginary part, left at 0, at 2b + 1, so a bin must lie
  // below n / 2.
  for (const auto& [bin, magnitude] : bins) spectrum[2 * bin] = magnitude;
  return spectrum;
}

// A detector over 1 Hz bins (rate = window length) without overlap, so frames of steady
// zero-phase spectra measure every bin at its centre.
void SetUpOneHertzBins(YPitchDetector& detector, int n) {
  detector.minFrequency = 2.0;
  detector.maxFrequency = n / 2 - 1;
  // With no overlap the hop is a whole window, so a tone at a bin centre turns by full circles
  // between frames and its phase stays 0.
  detector.Setup(0.0, n, n);
}

void Frame(YPitchDetector& detector, const std::vector<float>& spectrum) {
  // A failed ASSERT leaves this helper only; the calling test goes on.
  ASSERT_TRUE(detector.AnalyzeSpectrum(spectrum.data(), 0, detector.GetBinCount()));
  detector.UpdatePitch();
}

TEST(PitchDetector, SetupDerivesTheHopAndTheBinGeometry) {
  YPitchDetector detector;
  detector.averagingTime = 0.1;
  detector.stabilization = 0.5;
  detector.Setup(0.875, 48000.0, 4096);
  EXPECT_EQ(detector.overlapSamples, 3584);
  EXPECT_DOUBLE_EQ(detector.overlapFraction, 0.875);
  // The hop is 4096 - 3584 = 512, an eighth of the window, so this is 2π / 8.
  EXPECT_DOUBLE_EQ(detector.phaseAdvance, 2.0 * M_PI - 2.0 * M_PI * 3584 / 4096);
  EXPECT_DOUBLE_EQ(detector.binWidth, 48000.0 / 4096);
  EXPECT_EQ(detector.minBin, 1);   // floor(20 × 4096 / 48000)
  EXPECT_EQ(detector.maxBin, 86);  // ceil(4096 × 1000 / 48000)
  EXPECT_EQ(detector.averagingCount, 9);  // round(48000 × 0.1 / 512)
  EXPECT_TRUE(detector.stabilizationOn);
  // 1.26 × 512 / 48000 × 9 ≈ 0.121, where 0.0625 is the stabilization 0.5 to the fourth power.
  EXPECT_DOUBLE_EQ(detector.stabilizationStep, 512 * (20 * 0.0625 + 0.01) / 48000.0 * 9);
  EXPECT_EQ(detector.GetBinCount(), 2048);
  EXPECT_EQ(detector.pitch, -1.0);
  EXPECT_EQ(detector.pitchBin, -1);
  // Out-of-range frequencies stay inside the bins.
  detector.minFrequency = -5.0;
  // NaN needs its own care, because every ordered comparison with it is false and converting it to
  // an integer is undefined.
  detector.maxFrequency = std::numeric_limits<double>::quiet_NaN();
  detector.UpdateBinRange();
  EXPECT_EQ(detector.minBin, 0);
  EXPECT_EQ(detector.maxBin, 0);
  detector.minFrequency = 1e12;
  detector.maxFrequency = 1e12;
  detector.UpdateBinRange();
  EXPECT_EQ(detector.minBin, 2047);
  EXPECT_EQ(detector.maxBin, 2047);
}

TEST(PitchDetector, ACandidateIsReportedOnItsThirdConsistentFrameAndAJumpRestarts) {
  YPitchDetector detector;
  detector.mode = 2;
  detector.averagingTime = 3.0;  // three hops of one second
  SetUpOneHertzBins(detector, 1024);
  ASSERT_EQ(detector.averagingCount, 3);
  const std::vector<float> at100 = Spectrum(1024, {{100, 50.0f}});
  const std::vector<float> at130 = Spectrum(1024, {{130, 50.0f}});
  // 100 first appears in frame 0 and is reported in frame 3; 130 first appears in frame 5 and is
  // reported in frame 8. Until then the old value stands.
  const double expected[] = {-1, -1, -1, 100, 100, 100, 100, 100, 130};
  for (int frame = 0; frame < 9; ++frame) {
    SCOPED_TRACE(frame);
    Frame(detector, frame < 5 ? at100 : at130);
    EXPECT_NEAR(detector.pitch, expected[frame], 1e-6);
  }
  EXPECT_EQ(detector.pitchBin, 130);
}

TEST(PitchDetector, ModeTwoWithAnEmptyBinRangeReportsNothing) {
  YPitchDetector detector;
  detector.mode = 2;
  SetUpOneHertzBins(detector, 1024);
  // Set after the helper, which writes both fields itself. Rounding 1.0 down and 0.5 up gives bin
  // 1 twice, so the range is empty.
  detector.minFrequency = 1.0;
  detector.maxFrequency = 0.5;
  detector.UpdateBinRange();
  ASSERT_LE(detector.maxBin, detector.minBin);
  Frame(detector, Spectrum(1024, {{100, 50.0f}}));
  EXPECT_EQ(detector.pitch, -1.0);
  EXPECT_EQ(detector.pitchBin, -1);
}

// The strongest peak at the second harmonic, the fundamental well above a tenth of it.
TEST(PitchDetector, TheSpectralSearchPrefersTheFundamentalToItsStrongerOctave) {
  YPitchDetector detector;
  detector.mode = 1;
  SetUpOneHertzBins(detector, 1024);
  // Bin 60 is a multiple of 20 but not of 40, so only 20 accounts for all three peaks.
  Frame(detector, Spectrum(1024, {{20, 15.0f}, {40, 100.0f}, {60, 30.0f}}));
  EXPECT_NEAR(detector.pitch, 20.0, 1e-6);
}

TEST(PitchDetector, QuietSpectraAndThoseBelowTheLevelThresholdLeaveThePitch) {
  YPitchDetector detector;
  detector.mode = 1;
  SetUpOneHertzBins(detector, 1024);
  Frame(detector, Spectrum(1024, {{100, 50.0f}}));
  ASSERT_NEAR(detector.pitch, 100.0, 1e-6);
  // Frame expects AnalyzeSpectrum to succeed even here: a quiet frame is not refused like one that
  // is not finite, it just leaves the pitch alone.
  Frame(detector, Spectrum(1024, {{200, 0.9f}}));  // largest magnitude below 1
  EXPECT_NEAR(detector.pitch, 100.0, 1e-6);
  detector.levelThreshold = 0.2;  // needs 0.2 × 512 = 102.4
  Frame(detector, Spectrum(1024, {{200, 100.0f}}));
  EXPECT_NEAR(detector.pitch, 100.0, 1e-6);
  // 0.1 × 512 = 51.2 lies below the magnitude of 100, so the same spectrum now counts, with no new
  // Setup.
  detector.levelThreshold = 0.1;
  Frame(detector, Spectrum(1024, {{200, 100.0f}}));
  EXPECT_NEAR(detector.pitch, 200.0, 1e-6);
}

TEST(PitchDetector, ASpectrumThatIsNotFiniteIsNotAnalysed) {
  YPitchDetector detector;
  detector.mode = 2;
  detector.averagingTime = 2.0;
  SetUpOneHertzBins(detector, 1024);
  std::vector<float> spectrum = Spectrum(1024, {{100, 50.0f}});
  for (int frame = 0; frame < 3; ++frame) Frame(detector, spectrum);
  ASSERT_NEAR(detector.pitch, 100.0, 1e-6);
  const double candidate = detector.candidateFrequency;
  const int countdown = detector.countdown;
  const std::vector<float> phases(detector.GetPhases(), detector.GetPhases() + 512);
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    std::vector<float> poisoned = Spectrum(1024, {{300, 50.0f}});
    // Index 77 is the imaginary part of bin 38, far from the peak at 300. The spectrum must be
    // refused before the phases, the candidate or the countdown are touched.
    poisoned[77] = bad;
    EXPECT_FALSE(detector.AnalyzeSpectrum(poisoned.data(), 0, 512));
  }
  EXPECT_EQ(detector.candidateFrequency, candidate);
  EXPECT_EQ(detector.countdown, countdown);
  EXPECT_EQ(std::vector<float>(detector.GetPhases(), detector.GetPhases() + 512), phases);
  EXPECT_NEAR(detector.pitch, 100.0, 1e-6);
}

TEST(PitchDetector, AConstantSignalHasNoSignChangeAndGivesTheLongestLag) {
  YPitchDetector detector;
  detector.Setup(0.5, 48000.0, 1024);
  const std::vector<float> constant(1024, 0.5f);
  // With no sign change the result is the longest lag, 1024 - 1, and 1024 / 1023 cuts to bin 1.
  // Silence gives -1 for both.
  EXPECT_EQ(detector.EstimatePeriod(1024, constant.data()), 1023);
  EXPECT_EQ(detector.fundamentalBin, 1);
  const std::vector<float> silence(1024, 0.0f);
  EXPECT_EQ(detector.EstimatePeriod(1024, silence.data()), -1);
  EXPECT_EQ(detector.fundamentalBin, -1);
}

TEST(PitchDetector, ThePeriodOfAToneIsItsLengthInSamples) {
  YPitchDetector detector;
  detector.Setup(0.5, 48000.0, 4096);
  const std::vector<float> tone = Tones({{200.0, 0.5}}, 4096, 48000.0);
  // 48000 / 200 = 240 samples, and the integer division 4096 / 240 gives bin 17.
  EXPECT_EQ(detector.EstimatePeriod(4096, tone.data()), 240);
  EXPECT_EQ(detector.fundamentalBin, 4096 / 240);
}

TEST(PitchDetector, FreeReleasesEverything) {
  YPitchDetector detector;
  detector.Setup(0.5, 48000.0, 1024);
  detector.Free();
  EXPECT_EQ(detector.GetBinCount(), 0);
  EXPECT_EQ(detector.windowLength, 0);
  // After Free even a valid buffer is refused, and UpdatePitch must cope with having no bins.
  EXPECT_FALSE(detector.AnalyzeSpectrum(std::vector<float>(1024).data(), 0, 512));
  detector.UpdatePitch();
  EXPECT_EQ(detector.pitch, -1.0);
}

}  // namespace
