/*
 * Checks how GetSpectrum turns the contents of the accumulators into 1024 points. Some tests put
 * accumulators with known constant values into a channel, so that the output shows the blending
 * weights directly; others feed a signal and repeat the mapping by hand. Setup has to come first,
 * since it decides the transform size and the levels that the channel has.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "analyzer/engine/SpectrumAccumulator.h"
#include "analyzer/engine/SpectrumAnalyzer.h"

namespace {

// Reads one value in every bin.
class ConstantAccumulator : public YSpectrumAccumulator {
 public:
  explicit ConstantAccumulator(float v) : value(v) {}
  // Read fills as many bins as this sets, so an instance must be configured with the analyzer's
  // transform size before it is exchanged into a channel.
  void Configure(std::int32_t, std::int32_t fftSize, double) override { bins = fftSize / 2; }
  bool Fits(std::int32_t, std::int32_t) const override { return true; }
  void Reset(bool) override {}
  void Add(const float*) override {}
  void Read(float* out) override {
    for (std::int32_t i = 0; i < bins; ++i) out[i] = value;
  }

 private:
  float value;
};

constexpr double kLift = 0.3162277638912201;

}  // namespace

// With level L reading the log value v_L − L × lift everywhere, the blend reads exp(Σ w_L(p) v_L):
// the crossfade weights of every point come out directly.
TEST(SpectrumAnalyzerBase, SuperResolutionCrossfadeWeights) {
  // Super resolution is chosen before Setup, which creates the five levels; the assertions below
  // stop the test if the channel did not take it over.
  YSpectrumAnalyzer a;
  a.superResolution = true;
  a.Setup(48000, true);
  YAnalyzerChannel& c = a.channels[0];
  ASSERT_TRUE(c.superResolution);
  ASSERT_TRUE(c.logAveraging);
  // Each level reads its own number, so the logarithm of a point tells which levels were mixed:
  // 0.25 would mean three parts level 0 and one part level 1.
  const double v[5] = {0.0, 1.0, 2.0, 3.0, 4.0};
  for (int level = 0; level < 5; ++level) {
    std::unique_ptr<YSpectrumAccumulator> fixed(
        new ConstantAccumulator(static_cast<float>(v[level]) - static_cast<float>(level) * static_cast<float>(kLift)));
    fixed->Configure(1, a.GetFFTSize(), 1.0);
    c.ExchangeAccumulator(level, 0, fixed);
  }
  float out[1024];
  a.GetSpectrum(c, out, 0, 0.0);
  struct Row {
    int point;
    double expected;  // Σ w_L v_L
  };
  // Between points 613 and 818 level 0 weighs (p - 613) / 206. Point 700 gives 87/206 to level 0
  // and 119/206 to level 1, so the expected logarithm is 119/206, about 0.578.
  const Row rows[] = {
      {1023, 0.0},                          // level 0 alone
      {818, 1.0 / 206},                     // level 0 at 205/206, level 1 at 1/206
      {700, 1.0 - 87.0 / 206},              // halfway between levels 0 and 1
      {613, 205.0 / 206 + 2.0 / 206},       // level 1 at 205/206, level 2 at 1/206, level 0 at 0
      {408, 2.0 * 205 / 206 + 3.0 / 206},   // levels 2 and 3
      {203, 3.0 * 203 / 204 + 4.0 / 204},   // levels 3 and 4: that stretch has 204 points
      {0, 4.0},                             // level 4 alone
  };
  for (const Row& row : rows) {
    // The tolerance allows for the float arithmetic of the blend and the exponential; the nearest
    // wrong weight would be off by about 1/206, or 0.005.
    EXPECT_NEAR(std::log(out[row.point]), row.expected, 2e-5) << "point " << row.point;
  }
  // The weights of every point sum to 1: with every level reading 1 the blend reads e.
  for (int level = 0; level < 5; ++level) {
    std::unique_ptr<YSpectrumAccumulator> one(
        new ConstantAccumulator(1.0f - static_cast<float>(level) * static_cast<float>(kLift)));
    one->Configure(1, a.GetFFTSize(), 1.0);
    c.ExchangeAccumulator(level, 0, one);
  }
  a.GetSpectrum(c, out, 0, 0.0);
  for (int p = 0; p < 1024; ++p) ASSERT_NEAR(std::log(out[p]), 1.0, 2e-5) << p;
}

TEST(SpectrumAnalyzerBase, AMissingKindReadsZerosAndNoDeharmonizingReadsTheMappedBins) {
  YSpectrumAnalyzer a;
  a.Setup(48000, true);
  YAnalyzerChannel& c = a.channels[0];
  float out[1024];
  // Kind 3 is not switched on by default, so the channel has no accumulator for it and the points
  // must be written as zeros rather than left alone.
  a.GetSpectrum(c, out, 3, 0.0);
  for (int p = 0; p < 1024; p += 97) EXPECT_EQ(out[p], 0.0f) << p;
  a.GetSpectrum(c, out, 9, 0.0);
  EXPECT_EQ(out[0], 0.0f) << "a kind outside 0 … 4";
  // Averaging is logarithmic here, so the stored value is ln 0.25 and the read-out's exponential
  // brings back 0.25. A flat spectrum stays flat whichever bins a point is mapped from.
  std::unique_ptr<YSpectrumAccumulator> fixed(new ConstantAccumulator(std::log(0.25f)));
  fixed->Configure(1, a.GetFFTSize(), 1.0);
  c.ExchangeAccumulator(0, 0, fixed);
  a.GetSpectrum(c, out, 0, 0.0);
  for (int p = 0; p < 1024; p += 31) EXPECT_NEAR(out[p], 0.25f, 1e-6f) << p;
}

TEST(SpectrumAnalyzerBase, TheReadOutIsTheMappedExponentialOfTheBins) {
  for (double rate : {32000.0, 44100.0, 96000.0, 192000.0}) {
    for (int pow : {8, 12, 16}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, pow " << pow);
      YSpectrumAnalyzer a;
      a.fftSizePow = pow;
      a.Setup(rate, true);
      // The length can be computed only after Setup has fixed the size and decimation. With the
      // decimation factored in, two full transforms remain at the reduced rate.
      std::vector<float> x(static_cast<std::size_t>(a.GetFFTSize()) * 2 * a.shape.decimation);
      // The phase grows with the square of the index, so the frequency keeps rising and the energy
      // spreads over many bins.
      for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(0.001 * i * i) * 0.5);
      a.FeedChannel(a.channels[0], x.data(), static_cast<int>(x.size()));
      const int n = a.GetFFTSize() / 2;
      std::vector<float> bins(static_cast<std::size_t>(n));
      a.channels[0].GetAccumulator(0, 0)->Read(bins.data());
      for (float& v : bins) v = std::exp(v);
      float expected[1024];
      a.mainGrid.Map(bins.data(), expected, true, false);
      float out[1024];
      a.GetSpectrum(a.channels[0], out, 0, 0.0);
      // Exact equality holds because both sides apply the same exponential and the same map to the
      // same bins, so this also fails on a change in rounding.
      for (int p = 0; p < 1024; ++p) ASSERT_EQ(out[p], expected[p]) << p;
    }
  }
}

TEST(SpectrumAnalyzerBase, LinearAccumulatorsReadBelowZeroAsSilence) {
  YSpectrumAnalyzer a;
  // Without logarithms no exponential is applied, so the negative empty values, such as -400,
  // would reach the output as negative magnitudes unless they are raised to the floor.
  a.logAveraging = false;
  for (bool& on : a.curveEnabled) on = true;
  a.Setup(48000, true);
  float out[1024];
  for (int kind = 0; kind < 5; ++kind) {
    SCOPED_TRACE(kind);
    a.GetSpectrum(a.channels[0], out, kind, 0.0);  // nothing fed: the empty value or the floor
    for (int p = 0; p < 1024; p += 41) {
      EXPECT_GE(out[p], 0.0f) << p;
      EXPECT_LE(out[p], 1e-14f) << p << ": the dense points read the map's 1e-15";
    }
  }
}
