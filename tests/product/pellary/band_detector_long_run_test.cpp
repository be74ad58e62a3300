// A band's level detector over long runs against the plain double model taken sample by sample:
// noise, bursts, silence and sines one after another for ten seconds, at the shortest and the
// longest attack and release times a band takes, with powers that are not finite or below 0
// among them (the detector counts them as 0, and the model is fed 0 there). The bound is 1e-4 dB
// of the model's envelope wherever it lies above 1e-9 (−180 dB); below that, 1e-13 of full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "modulation/modulators/LevelDetectorModel.h"
#include "modulation/modulators/YLevelDetector.h"
#include "product/pellary/PellaryDynamicsValues.h"

namespace {

constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// The settings a band's dynamics give its detector: a running mean and an exact hold of 2 ms, the
// linear attack and the logarithmic release; a release of 0 follows the signal from five attacks.
YLevelDetectorSettings BandSettings(double attack, double release) {
  YLevelDetectorSettings s;
  s.SampleRate = kRate;
  s.RMSLength = 0.002;
  s.PeakHold = 0.002;
  s.Attack = attack;
  s.Release = release;
  if (release == 0.0) {
    s.Release = 5.0 * std::max(attack, 0.001);
    s.Threshold = 0.0;
    s.ReleaseTimeMode = YLevelDetectorSettings::Opto;
  }
  return s;
}

// Squared amplitudes: 2.5 s each of noise, bursts of noise, silence and sines stepping in level
// and frequency; a NaN, infinities and negative powers scattered through.
std::vector<float> LongPowers() {
  const auto quarter = static_cast<std::size_t>(2.5 * kRate);
  std::vector<float> power(4 * quarter, 0.0f);
  std::mt19937 random(12);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (std::size_t i = 0; i < quarter; ++i) {
    const float v = 0.5f * noise(random);
    power[i] = v * v;
    const bool burst = (i / 2400) % 5 == 0;
    const float b = burst ? noise(random) * 0.9f : noise(random) * 1e-4f;
    power[quarter + i] = b * b;
    const double level = std::pow(10.0, -static_cast<double>((i / 12000) % 5));
    const double frequency = 40.0 * std::pow(2.0, static_cast<double>((i / 9000) % 8));
    const double s = level * std::sin(2.0 * kPi * frequency * static_cast<double>(i) / kRate);
    power[3 * quarter + i] = static_cast<float>(s * s);
  }
  constexpr float infinity = std::numeric_limits<float>::infinity();
  const float hostile[] = {std::numeric_limits<float>::quiet_NaN(), infinity, -infinity, -0.25f};
  for (std::size_t k = 0; k < 16; ++k) power[k * power.size() / 16 + 7] = hostile[k % 4];
  return power;
}

std::vector<float> ValidPowers(std::vector<float> power) {
  for (float& p : power) p = p >= 0.0f && p <= std::numeric_limits<float>::max() ? p : 0.0f;
  return power;
}

struct Times {
  const char* name;
  double attack;
  double release;
};

TEST(BandDetectorLongRun, StaysWithinATenThousandthOfADecibelOfTheDoubleModel) {
  using Longest = PellaryLongestDetectorTimes;
  const Times cases[] = {
      {"shortest attack, release following it", 0.001, 0.0},
      {"shortest attack, shortest release", 0.001, 0.001},
      {"longest attack, release following it", Longest::Attack, 0.0},
      {"shortest attack, longest release", 0.001, Longest::Release},
      {"longest attack, longest release", Longest::Attack, Longest::Release},
  };
  const std::vector<float> power = LongPowers();
  const std::vector<float> valid = ValidPowers(power);
  for (const Times& times : cases) {
    const YLevelDetectorSettings settings = BandSettings(times.attack, times.release);
    YLevelDetector detector;
    detector.Prepare(settings);
    YLevelDetectorState state;
    detector.BindState(state);
    std::vector<float> got = power;
    // Blocks of a host's lengths, so that the pieces fall everywhere.
    std::mt19937 lengths(3);
    for (std::size_t done = 0; done < got.size();) {
      const auto n = std::min<std::size_t>(1 + lengths() % 2048, got.size() - done);
      detector.Process(state, got.data() + done, static_cast<std::int32_t>(n));
      done += n;
    }
    const std::vector<float> expected = LevelDetectorModel(settings).Run(valid);
    double worst = 0.0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_TRUE(std::isfinite(got[i])) << times.name << " at " << i;
      const double e = expected[i];
      if (e > 1e-9) {
        worst = std::max(worst, std::fabs(20.0 * std::log10(got[i] / e)));
      } else {
        ASSERT_LE(std::fabs(got[i] - e), 1e-13) << times.name << " at " << i;
      }
    }
    EXPECT_LT(worst, 1e-4) << times.name;
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", worst);
    testing::Test::RecordProperty(std::string(times.name) + " dB", text);
  }
}

}  // namespace
