/*
 * Checks the weights an XY pad gives its banks. Four banks sit on the corners of the unit square
 * and mix bilinearly; the other counts sit on a circle and are weighted by inverse distance raised
 * to an exponent. The circle's results are compared with a plain reference calculation, and the
 * last test follows the weights through a multiparameter to the value its target receives.
 */
#include "values/XYBankWeights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "plugin/multiparameters/YMultiParameter.h"
#include "support/MultiParameterPlugin.h"

namespace {

// Inverse distance weights written out plainly, with the library's power function for every
// exponent and the angles worked out one by one.
std::vector<double> ReferenceWeights(int count, double x, double y, double exponent) {
  // Three banks start a quarter turn back from angle 0 and go backwards by thirds of a turn; other
  // counts start at 0 and go forwards. This puts four banks on the circle too, not on the corners,
  // so the reference does not hold for four.
  const double step = count == 3 ? -2.0 * std::numbers::pi / 3.0 : 2.0 * std::numbers::pi / count;
  const double start = count == 3 ? -0.5 * std::numbers::pi : 0.0;
  std::vector<double> w(count);
  for (int i = 0; i < count; ++i) {
    const double angle = start + i * step;
    // Cosine and sine are moved from -1..1 to 0..1, which gives a circle of radius 0.5 around
    // (0.5, 0.5).
    const double d = std::hypot(x - (std::cos(angle) + 1.0) * 0.5, y - (std::sin(angle) + 1.0) * 0.5);
    // The floor applies to the power, not to the distance. On a bank the power is 0 for a positive
    // exponent, and the weight becomes 1e10 instead of a division by zero.
    w[i] = 1.0 / std::max(std::pow(d, exponent), 1e-10);
  }
  const double sum = std::accumulate(w.begin(), w.end(), 0.0);
  for (double& v : w) v /= sum;
  return w;
}

std::vector<double> Weights(int count, double x, double y, double exponent) {
  std::vector<double> w(count);
  ComputeXYBankWeights(count, x, y, exponent, w.data());
  return w;
}

TEST(XYBankWeights, PositionsSitOnTheCornersOrTheCircle) {
  double xs[kMaxXYBanks], ys[kMaxXYBanks];
  ComputeXYBankPositions(4, xs, ys);
  // x changes fastest: bank 1 is at (1, 0) and bank 2 at (0, 1).
  EXPECT_EQ(std::vector<double>(xs, xs + 4), (std::vector<double>{0, 1, 0, 1}));
  EXPECT_EQ(std::vector<double>(ys, ys + 4), (std::vector<double>{0, 0, 1, 1}));
  ComputeXYBankPositions(3, xs, ys);
  // The first at the top centre, the next two below it, left then right going backwards.
  EXPECT_NEAR(xs[0], 0.5, 1e-15);
  EXPECT_NEAR(ys[0], 0.0, 1e-15);
  // Bank 1 is at -90 - 120 = -210 degrees, about (0.067, 0.75); bank 2 mirrors it at about (0.933,
  // 0.75).
  EXPECT_LT(xs[1], 0.5);
  EXPECT_GT(ys[1], 0.5);
  EXPECT_GT(xs[2], 0.5);
  EXPECT_NEAR(ys[1], ys[2], 1e-15);
  for (int count : {5, 6, 16, kMaxXYBanks}) {
    ComputeXYBankPositions(count, xs, ys);
    EXPECT_NEAR(xs[0], 1.0, 1e-15) << count;
    EXPECT_NEAR(ys[0], 0.5, 1e-15) << count;
    for (int i = 0; i < count; ++i) EXPECT_NEAR(std::hypot(xs[i] - 0.5, ys[i] - 0.5), 0.5, 1e-15) << count;
  }
}

TEST(XYBankWeights, KnownPoints) {
  struct Case {
    int count;
    double x, y, exponent;
    std::vector<double> expected;
  };
  const double sixth = 1.0 / 6.0;
  // At (0.5, 0.5) all six banks are 0.5 away, so each gets a sixth whatever the exponent.
  const std::vector<double> sixths(6, sixth);
  // The bilinear row at (0.25, 0.5) gives bank 0 the share 0.75 × 0.5 = 0.375 and bank 1 the share
  // 0.25 × 0.5 = 0.125.
  const Case cases[] = {
      {4, 0.5, 0.5, 3.0, {0.25, 0.25, 0.25, 0.25}},
      {4, 1.0, 0.0, 3.0, {0, 1, 0, 0}},
      // The exponent means nothing to the bilinear four.
      {4, 0.25, 0.5, 0.5, {0.375, 0.125, 0.375, 0.125}},
      // On a bank its distance is floored, so it takes everything.
      {3, 0.5, 0.0, 3.0, {1, 0, 0}},
      {6, 0.5, 0.5, 0.5, sixths},
      {6, 0.5, 0.5, 1.0, sixths},
      {6, 0.5, 0.5, 2.0, sixths},
      {6, 0.5, 0.5, 3.0, sixths},
      {6, 0.5, 0.5, 4.0, sixths},
      {6, 0.5, 0.5, 2.7, sixths},
  };
  for (const Case& c : cases) {
    const std::vector<double> w = Weights(c.count, c.x, c.y, c.exponent);
    // The tolerance leaves room for the floored distance: at (0.5, 0) the other two of three banks
    // still get about 1.5e-10 each, not exactly 0.
    for (int i = 0; i < c.count; ++i)
      EXPECT_NEAR(w[i], c.expected[i], 1e-9) << c.count << " banks, exponent " << c.exponent << ", bank " << i;
  }
}

TEST(XYBankWeights, EveryExponentMatchesThePowerFunction) {
  const double points[][2] = {{0.1, 0.2}, {0.9, 0.35}, {0.5, 0.95}, {0.0, 1.0}};
  // Four is left out because its weights are bilinear. The exponent -1 turns the mix round: a
  // bank's weight then grows with its distance.
  for (int count : {3, 5, 8, 16})
    for (double exponent : {0.5, 1.0, 2.0, 3.0, 4.0, 2.7, 3.001, -1.0})
      for (const auto& p : points) {
        const std::vector<double> w = Weights(count, p[0], p[1], exponent);
        const std::vector<double> reference = ReferenceWeights(count, p[0], p[1], exponent);
        EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1.0, 1e-12);
        for (int i = 0; i < count; ++i)
          EXPECT_NEAR(w[i], reference[i], 1e-12) << count << " banks, exponent " << exponent << ", bank " << i;
      }
}

TEST(XYBankWeights, AnExponentNearThreeTakesTheCube) {
  const std::vector<double> cube = Weights(5, 0.2, 0.7, 3.0);
  // EXPECT_EQ on doubles wants identical results, so an exponent within 1e-11 of 3 must go through
  // the same calculation as 3 itself.
  EXPECT_EQ(Weights(5, 0.2, 0.7, 3.0 + 1e-11), cube);
  EXPECT_EQ(Weights(5, 0.2, 0.7, 3.0 - 1e-11), cube);
  // Further off the general power gives a measurably different mix.
  EXPECT_NE(Weights(5, 0.2, 0.7, 3.0 + 1e-9), cube);
  const std::vector<double> general = Weights(5, 0.2, 0.7, 3.001);
  const std::vector<double> reference = ReferenceWeights(5, 0.2, 0.7, 3.001);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(general[i], reference[i], 1e-12);
}

TEST(XYBankWeights, OutsideValuesGiveFiniteWeights) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  // Each row is x, y and exponent.
  const double values[][3] = {{nan, 0.5, 3}, {0.5, inf, 3}, {0.3, 0.3, nan}, {0.3, 0.3, inf},
                              {0.3, 0.3, 1e6}, {0.3, 0.3, -1e6}, {1e300, -1e300, 2.7}};
  for (int count : {-3, 0, 3, 4, 7, kMaxXYBanks, kMaxXYBanks + 50}) {
    // The buffer has kMaxXYBanks entries for every count, so a larger count depends on the
    // function writing no more than that. The filler -7 is finite, so entries left unwritten pass;
    // only finiteness is checked here, not the sum.
    std::vector<double> w(kMaxXYBanks, -7.0);
    for (const auto& v : values) {
      ComputeXYBankWeights(count, v[0], v[1], v[2], w.data());
      for (double weight : w) EXPECT_TRUE(std::isfinite(weight)) << count << " " << v[0] << " " << v[2];
    }
  }
}

TEST(XYBankWeights, AnXYMultiparameterMixesAllItsBanksWithThePadsWeights) {
  for (int count : {6, 8}) {
    MultiParameterPlugin plugin(2);
    RecordingParameter& target = plugin.AddRow("Gain", -1.0);
    YMultiParameterTarget& link = plugin.AddTarget(0, 0);
    // The first four banks silent: a mix of only those would give 0.
    for (int j = 0; j < count; ++j) link.GetWritableBanks()[j] = j < 4 ? 0.0 : 0.1 * j;
    YMultiParameter& pad = plugin[0];
    pad.Mode = YMultiParameter::Banks;
    pad.BankCount = count;
    // The flag is on with 6 and 8 banks, and all of them must still take part.
    pad.XYPad4Banks = true;
    pad.XYRatioPower = 2.7;
    // The first multiparameter supplies x and the second y; the second one's Update sends the mix
    // to the target, once.
    pad.SetValue(0.3);
    plugin[1].SetValue(0.6);
    ASSERT_TRUE(plugin[1].Update(false, true));
    ASSERT_EQ(target.set.size(), 1u);
    // The Y axis is upside down on the pad.
    const std::vector<double> w = Weights(count, 0.3, 1.0 - 0.6, 2.7);
    double expected = 0.0;
    for (int j = 0; j < count; ++j) expected += link.GetBanks()[j] * w[j];
    // Guards the comparison below: an expected value near 0 could not be told from a mix of the
    // four silent banks alone.
    EXPECT_GT(expected, 0.05);
    EXPECT_NEAR(target.set[0], expected, 1e-12) << count;
  }
}

}  // namespace
