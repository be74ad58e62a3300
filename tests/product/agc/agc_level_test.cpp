/*
 * Drives the gain-compensation module through AGCFixture with made signals and checks the level
 * that comes out against the side-chain reference. The prefilter's response is checked by itself
 * first, since the level tests measure with the published weighting whenever the prefilter is on.
 * Each fixture takes its parameters before Setup, then runs blocks; Set and side-chain listen are
 * switched on between runs, so they act on a module that already has a history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "AGCFixture.h"
#include "dsp/filters/FrequencyResponse.h"
#include "dsp/filters/YFilterSection.h"
#include "support/PublishedLoudnessWeighting.h"

namespace agc_level_test {

namespace {

constexpr double kRate = 48000.0;

// Both stages in series, built from the published sections rather than the module's own, so the
// measurement does not depend on the code under test.
std::vector<float> Weighted(const std::vector<float>& x) { return Filtered(Filtered(x, PublishedLoudnessStage(0)), PublishedLoudnessStage(1)); }

double MagnitudeDecibels(const YFilterSection& s, double frequency, double rate) {
  return 20.0 * std::log10(std::abs(SectionResponse(s, frequency, rate)));
}

enum class Main { Same, Half, Double, Peaked };
const char* MainName(Main m) {
  switch (m) {
    case Main::Same: return "reference";
    case Main::Half: return "reference x 0.5";
    case Main::Double: return "reference x 2";
    case Main::Peaked: return "reference through +6 dB Peak";
  }
  return "";
}

}  // namespace

TEST(YAGCPrefilter, TracksThePublishedLoudnessWeighting) {
  AGCFixture fixture(2, kRate);
  fixture.Setup();
  const YFilterSection* ours = fixture.plugin->prefilter;
  const YFilterSection first = PublishedLoudnessStage(0);
  const YFilterSection second = PublishedLoudnessStage(1);
  // Steps of 5% give 142 points evenly spaced in pitch, the last near 19.4 kHz.
  for (double f = 20.0; f <= 20000.0; f *= 1.05) {
    const double expected = MagnitudeDecibels(first, f, kRate) + MagnitudeDecibels(second, f, kRate);
    // Decibels of sections in series add up, so the pair is compared as a whole and not section by
    // section.
    const double actual = MagnitudeDecibels(ours[0], f, kRate) + MagnitudeDecibels(ours[1], f, kRate);
    EXPECT_NEAR(actual, expected, 0.05) << f << " Hz";
  }
}

// Once the windows hold the signals, the output's level (K-weighted with the prefilter, else
// plain RMS) is the reference's where Range allows, else the input's moved by the bound.
TEST(YAGCLevel, MatchesTheReferenceWithinRange) {
  const std::size_t length = static_cast<std::size_t>(2.0 * kRate);
  // Measuring starts at sample 72000 of 96000: the first 1.5 s, where the gain and the filters
  // settle, stay out of the level.
  const std::size_t from = length - static_cast<std::size_t>(0.5 * kRate);
  YFilterSection peak;
  peak.Design(YFilterSection::Peak, 6.0, 1000.0, kRate, 1.0);
  for (bool noise : {true, false}) {
    const std::vector<float> left = noise ? WhiteNoise(length, 0.3f, 1) : Sine(length, 997.0, kRate, 0.3f);
    const std::vector<float> right = noise ? WhiteNoise(length, 0.3f, 2) : Sine(length, 2203.0, kRate, 0.2f);
    for (Main kind : {Main::Same, Main::Half, Main::Double, Main::Peaked}) {
      std::vector<std::vector<float>> main = {left, right};
      for (auto& channel : main) {
        if (kind == Main::Half) for (float& v : channel) v *= 0.5f;
        if (kind == Main::Double) for (float& v : channel) v *= 2.0f;
        if (kind == Main::Peaked) channel = Filtered(channel, peak);
      }
      // Range 0 pins the gain at unity, 60 leaves it free, and 6 lies just under the 6.02 dB that
      // Half and Double need, so there the bound takes hold.
      for (double range : {0.0, 6.0, 60.0}) {
        for (bool prefilter : {false, true}) {
          const std::string row = std::string(noise ? "noise, " : "sines, ") + MainName(kind) + ", range " +
                                  std::to_string(range) + (prefilter ? ", prefiltered" : ", plain");
          AGCFixture fixture(2, kRate);
          AGCFixture::SetValue(fixture.plugin->range, range);
          AGCFixture::SetSwitch(fixture.plugin->psychoAcousticPrefiltering, prefilter);
          fixture.Setup();
          std::vector<std::vector<float>> out(2, std::vector<float>(length));
          fixture.Run(main, {&left, &right}, out, 0, length, 512);
          // Levels as the module measures them: the mean of both channels' power.
          const auto level = [&](const std::vector<std::vector<float>>& x) {
            double power = 0.0;
            for (const auto& channel : x) {
              // The whole channel is filtered, not just the measured part, so the filter's own
              // start-up falls before the window.
              const std::vector<float> measured = prefilter ? Weighted(channel) : channel;
              // Powers are averaged, not decibels: channels at -10 and -20 dB give (0.1 + 0.01) /
              // 2 = 0.055, or -12.6 dB, not -15.
              power += std::pow(10.0, LevelDecibels(measured, from, length) / 10.0);
            }
            return 10.0 * std::log10(power / 2.0);
          };
          const double reference = level({left, right});
          const double input = level(main);
          // Half at range 6: reference - input is 6.02, clamped to 6, so the output is expected
          // 0.02 dB under the reference. At range 0 it stays at the input's level.
          const double needed = std::clamp(reference - input, -range, range);
          EXPECT_NEAR(level(out), input + needed, 0.1) << row;
        }
      }
    }
  }
}

// The floors of both means: silence on both sides is a gain of 1, silence on the main side alone
// the upper bound. Set writes the gain in force into GainOut, which shows it.
TEST(YAGCLevel, SilenceGivesUnityOrTheUpperBound) {
  struct Row {
    bool referenceSilent;
    double range;
    double gainOut;
  };
  // The last row expects 24 from a Range of 60: GainOut stops short of the bound there, while 20
  // is shown in full.
  const Row rows[] = {{true, 40.0, 0.0}, {false, 20.0, 20.0}, {false, 60.0, 24.0}};
  const std::size_t length = 4096;
  const std::vector<float> silence(length, 0.0f);
  const std::vector<float> noise = WhiteNoise(length, 0.5f, 3);
  for (const Row& row : rows) {
    AGCFixture fixture(2, kRate);
    AGCFixture::SetValue(fixture.plugin->range, row.range);
    AGCFixture::SetValue(fixture.plugin->speed, 0.001);
    fixture.Setup();
    // Filled with ones, so the zeros checked at the end must have been written by the module.
    std::vector<std::vector<float>> out(2, std::vector<float>(length, 1.0f));
    const std::vector<float>& side = row.referenceSilent ? silence : noise;
    fixture.Run({silence, silence}, {&side, &side}, out, 0, 2048, 512);
    // Switched on after 2048 samples, so the gain has formed before the next block takes it over.
    AGCFixture::SetSwitch(fixture.plugin->set, true);
    fixture.Run({silence, silence}, {&side, &side}, out, 2048, 512, 512);
    EXPECT_NEAR(fixture.plugin->gainOut.GetApplied(), row.gainOut, 1e-4) << row.range;
    // Exact zeros over both runs, 2048 + 512 samples: even the largest gain must add nothing to
    // silence.
    for (std::size_t i = 0; i < 2560; ++i) ASSERT_EQ(out[0][i], 0.0f) << i;
  }
}

// A long host block runs in pieces of the set-up's scratch; one side-chain channel under four
// main ones is the reference for all of them, and the missing ones are never read.
TEST(YAGCLevel, LongBlocksAndANarrowSideChain) {
  // Three host blocks of 65536, each 128 times the maximum block of 512 given to the fixture.
  const std::size_t length = 3 * 65536;
  AGCFixture fixture(4, kRate, 512);
  AGCFixture::SetValue(fixture.plugin->speed, 0.1);
  fixture.Setup();
  const std::vector<float> reference = WhiteNoise(length, 0.4f, 4);
  std::vector<std::vector<float>> main;
  // A quarter of the reference's amplitude, so the gain has to rise by about 12 dB; separate seeds
  // keep the channels independent.
  for (unsigned c = 0; c < 4; ++c) main.push_back(WhiteNoise(length, 0.1f, 10 + c));
  std::vector<std::vector<float>> out(4, std::vector<float>(length));
  fixture.Run(main, {&reference, nullptr, nullptr, nullptr}, out, 0, length, 65536);
  const std::size_t from = length - 32768;
  double power = 0.0;
  for (const auto& channel : out) {
    for (std::size_t i = from; i < length; ++i) ASSERT_TRUE(std::isfinite(channel[i]));
    power += std::pow(10.0, LevelDecibels(channel, from, length) / 10.0);
  }
  // Divided by the four main channels: their mean power must meet the one reference channel's
  // level, not a quarter of it.
  EXPECT_NEAR(10.0 * std::log10(power / 4.0), LevelDecibels(reference, from, length), 0.1);

  // Side-chain listen: every channel hears the one side-chain channel.
  AGCFixture::SetSwitch(fixture.plugin->sideChainListen, true);
  fixture.Run(main, {&reference, nullptr, nullptr, nullptr}, out, 0, 65536, 65536);
  for (std::int32_t c = 0; c < 4; ++c) {
    // Equality is exact, so no gain may be applied while listening. The step of 97 shares no
    // factor with 512, so the 676 samples checked touch every offset within a 512-sample piece.
    for (std::size_t i = 0; i < 65536; i += 97) ASSERT_EQ(out[c][i], reference[i]) << c;
  }
}

}  // namespace agc_level_test
