#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/filters/ButterworthQTable.h"
#include "product/pellary/PellaryBandType.h"
#include "dsp/filters/StateVariableForm.h"
#include "product/pellary/YFilterCascade.h"

namespace filter_cascade_test {

namespace {

constexpr double Rate = 48000.0;
constexpr double HalfRoot2 = 0.7071067811865476;

std::vector<double> Gains(const YFilterCascade& c) {
  std::vector<double> gains;
  for (int i = 0; i < c.GetCount(); ++i) gains.push_back(c.GetSections()[i].gain);
  return gains;
}
std::vector<double> Weights(const YFilterCascade& c) { return {c.GetWeights(), c.GetWeights() + c.GetCount()}; }
std::vector<double> Frequencies(const YFilterCascade& c) {
  std::vector<double> frequencies;
  for (int i = 0; i < c.GetCount(); ++i) frequencies.push_back(c.GetSections()[i].frequency);
  return frequencies;
}

void ExpectValues(const std::vector<double>& ours, const std::vector<double>& expected, const char* what) {
  ASSERT_EQ(ours.size(), expected.size()) << what;
  for (std::size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i], expected[i], 1e-12) << what << " " << i;
}

TEST(FilterCascade, BandTypesMapToTheirKinds) {
  const int kinds[BandTypeCount] = {0, 1, 2, 3, 4, 5, 11, 12, 6, 7, 15, 16, 13, 14, 17};
  for (int type = 0; type < BandTypeCount; ++type) EXPECT_EQ(static_cast<int>(KindOfBandType(type)), kinds[type]);
  for (int kind = -1; kind <= 19; ++kind) {
    const bool gainless = kind == 8 || kind == 9 || kind == 10 || (kind >= 13 && kind <= 17);
    EXPECT_EQ(KindCarriesGain(static_cast<FilterKind>(kind)), kind >= 0 && kind < 18 && !gainless) << kind;
  }
}

TEST(FilterCascade, ButterworthRowsMultiplyToTheHalfPowerPoint) {
  // The sections of an even-order Butterworth filter at its cutoff: the Qs multiply to 1/√2.
  EXPECT_EQ(ButterworthQTable[0][0], 0.7071067812);
  EXPECT_EQ(ButterworthQTable[1][0], 1.3065629649);
  EXPECT_EQ(ButterworthQTable[9][0], 6.3727474216);
  EXPECT_EQ(ButterworthQTable[9][9], 0.5015460992);
  for (int row = 0; row < ButterworthQTableRows; ++row) {
    double product = 1.0;
    for (int k = 0; k <= row; ++k) {
      product *= ButterworthQTable[row][k];
      if (k > 0) {
        EXPECT_LT(ButterworthQTable[row][k], ButterworthQTable[row][k - 1]) << row;
      }
    }
    EXPECT_NEAR(product, HalfRoot2, 1e-9) << row;
    for (int k = row + 1; k < ButterworthQTableRows; ++k) EXPECT_EQ(ButterworthQTable[row][k], 0.0);
  }
}

TEST(FilterCascade, DesignsTheSectionsAndWeightsOfEachShape) {
  const double g = 6.0;
  YFilterCascade c;

  // Width 0: steepness 10, two ten-section groups beyond the blends.
  c.Design(FilterKind::BandShelfHO, g, 1000.0, Rate, 1.0, 0.0, 5.0);
  ASSERT_EQ(c.GetCount(), 20);
  std::vector<double> gains(10, g / 10), weights(10, 0.0), frequencies(10, 1000.0 / 1.1);
  gains.insert(gains.end(), 10, -g / 10);
  weights.insert(weights.end(), 10, 0.0);
  weights[0] = 0.1;
  weights[10] = -0.1;
  frequencies.insert(frequencies.end(), 10, 1000.0 * 1.1);
  ExpectValues(Gains(c), gains, "gains");
  ExpectValues(Weights(c), weights, "weights");
  ExpectValues(Frequencies(c), frequencies, "frequencies");

  // Width 1: steepness 0.9, one low-Q section on each side, the upper one capped below Nyquist.
  c.Design(FilterKind::BandShelfHO, g, 5000.0, Rate, 1.0, 1.0, 5.0);
  ASSERT_EQ(c.GetCount(), 2);
  ExpectValues(Frequencies(c), {5000.0 / 8.1, Rate / 2 - 1}, "frequencies");
  EXPECT_NEAR(c.GetSections()[0].q, 0.38 + 0.9 * 0.32710678118654757, 1e-15);
  ExpectValues(Weights(c), {1.0, -1.0}, "weights");

  // Width 0.5: steepness 2.5 blends rows 1 and 2 by gain.
  c.Design(FilterKind::LowShelfHO, g, 300.0, Rate, 1.0, 0.5, 5.0);
  ExpectValues(Gains(c), {g / 4, g / 4, g / 6, g / 6, g / 6}, "gains");
  ExpectValues(Weights(c), {0.25, 0.0, 1.0 / 6, 0.0, 0.0}, "weights");
  EXPECT_EQ(c.GetSections()[0].q, ButterworthQTable[1][0]);
  EXPECT_EQ(c.GetSections()[2].q, ButterworthQTable[2][0]);

  // A pass order is a row; the first Q is scaled by q √2.
  c.Design(FilterKind::LowPass, 0.0, 1000.0, Rate, HalfRoot2, 0.0, 0.0);
  ASSERT_EQ(c.GetCount(), 1);
  EXPECT_NEAR(c.GetSections()[0].q, 0.7071067812 * 1.41421356234619 * HalfRoot2, 1e-15);
  c.Design(FilterKind::HighPass, 0.0, 1000.0, Rate, 0.5, 0.0, 3.0);
  ASSERT_EQ(c.GetCount(), 4);
  EXPECT_NEAR(c.GetSections()[0].q, 2.5629154477 * 1.41421356234619 * 0.5, 1e-15);
  EXPECT_EQ(c.GetSections()[3].q, ButterworthQTable[3][3]);
  ExpectValues(Weights(c), {1.0, 0.0, 0.0, 0.0}, "weights");

  // Eight low shelves from 1000 / 2^7 up to 1000 Hz, each carrying the gain per octave above 10√2 Hz.
  c.Design(FilterKind::LowSlope, g, 1000.0, Rate, 1.0, 0.5, 5.0);
  const double lowSlope = 1.0 / (std::log2(1000.0) - 3.8219280948873626);
  ASSERT_EQ(c.GetCount(), 8);
  ExpectValues(Frequencies(c), {1000.0 / 128, 1000.0 / 64, 1000.0 / 32, 1000.0 / 16, 1000.0 / 8, 250, 500, 1000},
               "frequencies");
  ExpectValues(Gains(c), std::vector<double>(8, g * lowSlope), "gains");
  ExpectValues(Weights(c), {lowSlope, 0, 0, 0, 0, 0, 0, 0}, "weights");

  // Five high shelves from 1000 to 16000 Hz.
  c.Design(FilterKind::HighSlope, g, 1000.0, Rate, 1.0, 0.5, 5.0);
  const double highSlope = 1.0 / (14.787712379549449 - std::log2(1000.0));
  ExpectValues(Frequencies(c), {1000, 2000, 4000, 8000, 16000}, "frequencies");
  ExpectValues(Weights(c), {highSlope, 0, 0, 0, 0}, "weights");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.GetSections()[i].q, HalfRoot2);

  // Where the first doubling already reaches the top, one plain high shelf.
  c.Design(FilterKind::HighSlope, g, 15000.0, Rate, 1.0, 0.5, 5.0);
  ASSERT_EQ(c.GetCount(), 1);
  EXPECT_EQ(c.GetSections()[0].type, YFilterSection::HighShelf);
  EXPECT_EQ(c.GetSections()[0].gain, g);
  EXPECT_EQ(c.GetSections()[0].q, HalfRoot2);

  // The edges of a band pass near Nyquist stay below it.
  c.Design(FilterKind::BandPassHO, 0.0, 20000.0, Rate, 1.0, 0.5, 2.0);
  EXPECT_EQ(c.GetSections()[c.GetCount() - 1].frequency, Rate / 2 - 1);

  for (int kind : {18, 40, -1}) {
    c.Design(static_cast<FilterKind>(kind), g, 1000.0, Rate, 1.0, 0.5, 5.0);
    EXPECT_EQ(c.GetCount(), 0) << kind;
    EXPECT_EQ(static_cast<int>(c.GetKind()), kind);
  }
}

TEST(FilterCascade, SteepnessBlendsOnlyBetweenWholeRows) {
  struct Case {
    double steepness;
    int sections;
  };
  // Within 1e-5 of a whole number no blend: truncation picks the row below.
  const Case cases[] = {{0.0, 1},        {0.5, 1},  {1.0, 1},  {1.5, 3}, {3.0 - 1e-6, 2}, {3.0, 3},
                        {3.0 + 1e-6, 3}, {9.5, 19}, {10.0, 10}, {10.7, 10}, {40.0, 10}};
  YFilterCascade c;
  for (const Case& row : cases) {
    c.Design(FilterKind::Peak, 0, 1, Rate, 1, 0, 0);  // empties the cascade
    c.SetOctaveShelves(YFilterSection::LowShelf, 0, 0, 100, Rate, 0);
    c.AddSteepness(YFilterSection::LowShelf, 6.0, 1000.0, Rate, row.steepness, 1.0);
    EXPECT_EQ(c.GetCount(), row.sections) << row.steepness;
  }
  // A pass type never blends.
  c.SetOctaveShelves(YFilterSection::LowPass, 0, 0, 100, Rate, 0);
  c.AddSteepness(YFilterSection::LowPass, 0.0, 1000.0, Rate, 2.5, 1.0);
  EXPECT_EQ(c.GetCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(c.GetWeights()[i], 0.0);
}

TEST(FilterCascade, VeryLowSlopesKeepAPositiveFirstWeight) {
  YFilterCascade c;
  for (double f : {5.0, 10.0, 12.0, 20.0, 30.0, 39.0}) {
    for (double g : {6.0, -12.0, 0.0}) {
      c.Design(FilterKind::LowSlope, g, f, Rate, 1.0, 0.5, 5.0);
      ASSERT_GE(c.GetCount(), 1);
      EXPECT_GT(c.GetWeights()[0], 0.0) << f << " Hz, " << g << " dB";
      // One linear rescale brings 20 Hz near the gain only where the band is not far below it.
      if (g != 0.0 && f >= 20.0) {
        EXPECT_NEAR(c.MagnitudeDbAt(20.0, Rate), g, 0.1 * std::fabs(g)) << f << " Hz";
      }
    }
  }
  c.Design(FilterKind::LowSlope, 6.0, 10.0, Rate, 1.0, 0.5, 5.0);
  ASSERT_EQ(c.GetCount(), 1);
  EXPECT_EQ(c.GetSections()[0].frequency, 10.0);
}

// Each gain-carrying section recomputed for the band's gain at its weight, a weight of 0 taking
// the nearest earlier non-zero one, must give back the designed section: the audio path moves a
// dynamic band's gain this way.
TEST(FilterCascade, WeightsReproduceTheDesignFromTheBandsGain) {
  const FilterKind kinds[] = {FilterKind::Peak,        FilterKind::PeakAnalog, FilterKind::BandShelfHO,
                              FilterKind::BandShelfOrderHO, FilterKind::LowShelfHO, FilterKind::HighShelfHO,
                              FilterKind::LowSlope,    FilterKind::HighSlope,  FilterKind::LowShelf,
                              FilterKind::HighShelf};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  YFilterCascade c;
  for (FilterKind kind : kinds) {
    for (int trial = 0; trial < 200; ++trial) {
      const double gain = unit(random) * 48.0 - 24.0;
      const double lowest = kind == FilterKind::LowSlope ? 5.0 : 20.0;
      const double frequency = lowest * std::pow(20000.0 / lowest, unit(random));
      const double width = unit(random);
      const double order = unit(random) * 10.0;
      const double rate = trial % 3 == 0 ? 44100.0 : trial % 3 == 1 ? 48000.0 : 96000.0;
      c.Design(kind, gain, frequency, rate, 20.0 - 19.95 * std::pow(width, 0.25), width, order);
      SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << ": G " << gain << " F " << frequency << " W "
                                      << width << " order " << order << " R " << rate);
      ASSERT_GE(c.GetCount(), 1);
      double weight = 0.0;
      for (int i = 0; i < c.GetCount(); ++i) {
        const YFilterSectionDesign& designed = c.GetSections()[i];
        ASSERT_TRUE(YFilterSection::CarriesGain(designed.type));
        if (c.GetWeights()[i] != 0.0) weight = c.GetWeights()[i];
        YFilterSection recomputed = designed;
        recomputed.ComputeBiquad(std::pow(10.0, weight * gain / 40.0));
        // Relative to the coefficient: a slope far below 20 Hz is rescaled to very large ones.
        const auto near = [](double ours, double expected) {
          return std::fabs(ours - expected) <= 1e-12 * std::max(1.0, std::fabs(expected));
        };
        EXPECT_TRUE(near(recomputed.b0, designed.b0)) << i << ": " << recomputed.b0 << " " << designed.b0;
        EXPECT_TRUE(near(recomputed.b1, designed.b1)) << i << ": " << recomputed.b1 << " " << designed.b1;
        EXPECT_TRUE(near(recomputed.b2, designed.b2)) << i << ": " << recomputed.b2 << " " << designed.b2;
        EXPECT_TRUE(near(recomputed.c1, designed.c1)) << i << ": " << recomputed.c1 << " " << designed.c1;
        EXPECT_TRUE(near(recomputed.c2, designed.c2)) << i << ": " << recomputed.c2 << " " << designed.c2;
      }
    }
  }
}

TEST(FilterCascade, BandSelectiveDesigns) {
  YFilterCascade c;
  // With no gain, a 6.02 dB peak minus the dry signal: unity at the band.
  c.DesignBandSelective(FilterKind::Peak, 0.0, 1000.0, Rate, 2.0, 0.5, 5.0, false);
  ASSERT_EQ(c.GetCount(), 1);
  EXPECT_EQ(c.GetSections()[0].gain, 6.02059991327);
  EXPECT_NEAR(c.MagnitudeDbAt(1000.0, Rate), 0.0, 1e-9);

  // A pass band's complement selects what it removes.
  c.DesignBandSelective(FilterKind::LowPass, 6.0, 1000.0, Rate, HalfRoot2, 0.5, 1.0, true);
  EXPECT_EQ(c.GetKind(), FilterKind::HighPass);
  EXPECT_EQ(c.GetSections()[0].type, YFilterSection::HighPass);
  c.DesignBandSelective(FilterKind::HighPassHO, 6.0, 1000.0, Rate, HalfRoot2, 0.5, 1.0, true);
  EXPECT_EQ(c.GetKind(), FilterKind::LowPassHO);
  c.DesignBandSelective(FilterKind::HighPass, 6.0, 1000.0, Rate, HalfRoot2, 0.5, 1.0, false);
  EXPECT_EQ(c.GetKind(), FilterKind::HighPass);

  // Slopes listen through one plain pass section.
  c.DesignBandSelective(FilterKind::LowSlope, 6.0, 100.0, Rate, 3.0, 0.5, 1.0, false);
  ASSERT_EQ(c.GetCount(), 1);
  EXPECT_EQ(c.GetSections()[0].type, YFilterSection::LowPass);
  EXPECT_EQ(c.GetSections()[0].q, HalfRoot2);

  // Band shelves listen through the pass band between their edges, at the band's level.
  c.DesignBandSelective(FilterKind::BandShelfOrderHO, -6.0, 1000.0, Rate, 1.0, 0.5, 2.0, false);
  ASSERT_EQ(c.GetCount(), 4);
  EXPECT_EQ(c.GetSections()[0].type, YFilterSection::HighPass);
  EXPECT_EQ(c.GetSections()[2].type, YFilterSection::LowPass);
}

TEST(FilterCascade, StoredValuesOutsideTheirRangesStillDesignFiniteFilters) {
  struct Case {
    FilterKind kind;
    double frequency, width, order;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {FilterKind::LowPass, 1000, 0.5, -3},          {FilterKind::LowPass, 1000, 0.5, 40},
      {FilterKind::HighPass, 1000, 0.5, nan},        {FilterKind::AllPass, 1000, 0.5, 1e300},
      {FilterKind::BandShelfOrderHO, 1000, 0.5, -3}, {FilterKind::BandShelfOrderHO, 1000, 0.5, 40},
      {FilterKind::BandShelfOrderHO, 1000, 0.5, nan}, {FilterKind::BandPassHO, 1000, 0.5, 40},
      {FilterKind::BandPassHO, 1000, 0.5, -3.5},     {FilterKind::LowShelfHO, 1000, nan, 5},
      {FilterKind::BandShelfHO, 1000, -1.0, 5},      {FilterKind::LowSlope, 14.142135623730951, 0.5, 5},
      {FilterKind::LowSlope, 14.1421356237, 0.5, 5},
  };
  YFilterCascade c;
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.kind) << " F " << row.frequency << " W " << row.width
                                    << " order " << row.order);
    for (bool selective : {false, true}) {
      if (selective) {
        c.DesignBandSelective(row.kind, 6.0, row.frequency, Rate, 1.0, row.width, row.order, false);
      } else {
        c.Design(row.kind, 6.0, row.frequency, Rate, 1.0, row.width, row.order);
      }
      ASSERT_GE(c.GetCount(), 1);
      ASSERT_LE(c.GetCount(), 20);
      for (int i = 0; i < c.GetCount(); ++i) {
        const YFilterSectionDesign& s = c.GetSections()[i];
        for (double v : {s.b0, s.b1, s.b2, s.c1, s.c2, c.GetWeights()[i]}) EXPECT_TRUE(std::isfinite(v)) << i;
      }
    }
  }
  // Order rows clamp to the table: -3 designs row 0, 40 row 9.
  c.Design(FilterKind::LowPass, 0, 1000, Rate, HalfRoot2, 0.5, -3);
  EXPECT_EQ(c.GetCount(), 1);
  c.Design(FilterKind::LowPass, 0, 1000, Rate, HalfRoot2, 0.5, 40);
  EXPECT_EQ(c.GetCount(), 10);
  // A slope at 10√2 Hz spans no octave: one shelf carrying the gain, rescaled towards it at 20 Hz.
  c.Design(FilterKind::LowSlope, 6.0, 14.142135623730951, Rate, 1.0, 0.5, 5.0);
  ASSERT_EQ(c.GetCount(), 1);
  EXPECT_EQ(c.GetSections()[0].frequency, 14.142135623730951);
  EXPECT_GT(c.GetWeights()[0], 0.0);
  EXPECT_GT(c.MagnitudeDbAt(20.0, Rate), 3.0);
  EXPECT_LT(c.MagnitudeDbAt(20.0, Rate), 12.0);
  // A frequency no band has still ends its octave count.
  for (double f : {0.0, -5.0, std::numeric_limits<double>::infinity()}) {
    c.Design(FilterKind::HighSlope, 6.0, f, Rate, 1.0, 0.5, 5.0);
    c.Design(FilterKind::LowSlope, 6.0, f, Rate, 1.0, 0.5, 5.0);
  }
}

// A cascade at 0 dB gives its input back as it is (into another buffer too), and its sections'
// memories rest: the output of an identity section does not depend on them. Once its gain moves it
// runs as the state-variable form does from rest, to within float rounding.
TEST(FilterCascade, SectionsAtZeroDecibelsPassTheSamples) {
  std::mt19937 random(2);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> in(1024);
  for (float& x : in) x = uniform(random);
  auto* kernel = SimdKernelTable::Get<KernelSlot::StateVariableSectionFloat>();
  for (const FilterKind kind : {FilterKind::Peak, FilterKind::LowShelfHO, FilterKind::BandShelfHO}) {
    YFilterCascade flat;
    flat.Design(kind, 0.0, 700.0, Rate, 1.0, 0.5, 3.0);
    ASSERT_GT(flat.GetCount(), 0);
    std::vector<YFilterSectionState> passed(flat.GetCount(), YFilterSectionState{0.25, -0.25, 0.5, 0.5});
    std::vector<float> out(in.size());
    flat.Process(passed.data(), flat.GetCount(), in.data(), out.data(), 512, 0.0);
    EXPECT_TRUE(std::equal(in.begin(), in.begin() + 512, out.begin())) << static_cast<int>(kind);
    YFilterCascade moved;
    moved.Design(kind, 5.0, 700.0, Rate, 1.0, 0.5, 3.0);
    ASSERT_EQ(moved.GetCount(), flat.GetCount());
    moved.Process(passed.data(), moved.GetCount(), in.data() + 512, out.data() + 512, 512, 0.0);
    std::vector<float> reference(in.begin() + 512, in.end());
    for (int i = 0; i < moved.GetCount(); ++i) {
      YStateVariableState rest;
      kernel(&moved.GetSections()[i], &rest, reference.data(), reference.data(), 512);
    }
    for (int j = 0; j < 512; ++j)
      ASSERT_LE(std::fabs(out[512 + j] - reference[j]), 1e-6 * std::fabs(reference[j]) + 1e-9) << static_cast<int>(kind) << " at " << j;
  }
}

// At rest a cascade of every kind filters as a plain double direct form of its sections does, to
// within the float rounding between sections, whatever the block lengths.
TEST(FilterCascade, StaticBandsOfEveryKindSoundAsADoubleDirectForm) {
  struct Case {
    FilterKind kind;
    double gain, frequency, q, width, order;
  };
  const Case cases[] = {
      {FilterKind::Peak, 6.0, 1000.0, 4.0, 0.5, 5.0},         {FilterKind::PeakAnalog, -12.0, 15000.0, 0.7, 0.3, 5.0},
      {FilterKind::BandShelfHO, 6.0, 1000.0, 1.0, 0.5, 5.0},  {FilterKind::BandShelfOrderHO, -12.0, 2000.0, 1.0, 0.5, 2.5},
      {FilterKind::LowShelfHO, 6.0, 30.0, 1.0, 0.5, 5.0},     {FilterKind::HighShelfHO, -12.0, 4000.0, 1.0, 0.3, 5.0},
      {FilterKind::LowShelf, 12.0, 200.0, 2.0, 0.8, 5.0},     {FilterKind::HighShelf, -12.0, 6000.0, 0.5, 0.6, 5.0},
      {FilterKind::LowSlope, 6.0, 1000.0, 1.0, 0.5, 5.0},     {FilterKind::HighSlope, -12.0, 12000.0, 1.0, 0.5, 5.0},
      {FilterKind::BandPass, 0.0, 1000.0, 8.0, 0.5, 5.0},     {FilterKind::Notch, 0.0, 60.0, 2.0, 0.2, 5.0},
      {FilterKind::LowPass, 0.0, 20.0, 0.7, 0.87, 3.0},       {FilterKind::HighPass, 0.0, 200.0, 0.7, 0.87, 2.0},
      {FilterKind::AllPass, 0.0, 5000.0, 1.0, 0.5, 1.0},
  };
  std::mt19937 random(8);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> in(8192);
  for (float& x : in) x = uniform(random);
  for (const Case& c : cases) {
    YFilterCascade cascade;
    cascade.Design(c.kind, c.gain, c.frequency, Rate, c.q, c.width, c.order);
    ASSERT_GT(cascade.GetCount(), 0) << static_cast<int>(c.kind);
    std::vector<double> reference(in.begin(), in.end());
    for (int i = 0; i < cascade.GetCount(); ++i) {
      const YFilterSectionDesign& s = cascade.GetSections()[i];
      YFilterSectionState m;
      for (double& x : reference) {
        const double y = s.b0 * x + s.b1 * m.x1 + s.b2 * m.x2 + s.c1 * m.y1 + s.c2 * m.y2;
        m = {y, x, m.y1, m.x1};
        x = y;
      }
    }
    std::vector<YFilterSectionState> states(cascade.GetCount());
    std::vector<float> out(in.size());
    for (std::size_t done = 0, k = 0; done < in.size(); ++k) {
      const std::size_t n = std::min<std::size_t>(std::size_t{1} << (k % 10), in.size() - done);
      cascade.Process(states.data(), cascade.GetCount(), in.data() + done, out.data() + done, static_cast<std::int32_t>(n), 0.0);
      done += n;
    }
    double peak = 0.0;
    double error = 0.0;
    for (std::size_t j = 0; j < in.size(); ++j) {
      peak = std::max(peak, std::fabs(reference[j]));
      error = std::max(error, std::fabs(out[j] - reference[j]));
    }
    EXPECT_LE(error, 2e-6 * peak) << static_cast<int>(c.kind) << ": " << error / peak << " of peak";
  }
}

// A cascade keeps each section's prepared form over blocks; whatever changes a design between
// blocks, the output is bit for bit that of the kernel that prepares the form on every call, with
// forms kept for none, some or all of the sections (the rest prepared on every block).
TEST(FilterCascade, KeptFormsFollowEveryChangeOfTheDesigns) {
  for (const std::int32_t forms : {0, 1, 3, 20}) {
    SCOPED_TRACE(forms);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    YFilterCascade cascade;
    cascade.ReserveSections(20);
    ASSERT_EQ(cascade.GetFormCount(), 0) << "a reservation makes no forms";
    cascade.KeepForms(forms);
    YFilterCascade other;
    other.Design(FilterKind::HighShelfHO, -9.0, 3000.0, Rate, 1.0, 0.5, 2.0);
    using Change = void (*)(YFilterCascade&, const YFilterCascade&);
    const Change changes[] = {
        [](YFilterCascade& c, const YFilterCascade&) { c.Design(FilterKind::BandShelfHO, 6.0, 1000.0, Rate, 1.0, 0.5, 3.0); },
        [](YFilterCascade&, const YFilterCascade&) {},  // the same design again
        [](YFilterCascade& c, const YFilterCascade&) { c.Design(FilterKind::BandShelfHO, -4.0, 1000.0, Rate, 1.0, 0.5, 3.0); },
        // Same count of sections, other coefficients.
        [](YFilterCascade& c, const YFilterCascade&) { c.Design(FilterKind::BandShelfHO, -4.0, 90.0, Rate, 4.0, 0.5, 3.0); },
        [](YFilterCascade& c, const YFilterCascade& from) { c = from; },
        // A block of dynamics leaves its last coefficients in the records.
        [](YFilterCascade& c, const YFilterCascade&) { c.GetSections()[0].ComputeBiquad(1.3); },
        [](YFilterCascade& c, const YFilterCascade&) { c.GetSections()[1].c1 = std::numeric_limits<double>::quiet_NaN(); },
        [](YFilterCascade& c, const YFilterCascade&) { c.Design(FilterKind::Peak, 12.0, 5000.0, Rate, 2.0, 0.5, 3.0); },
    };
    std::vector<YFilterSectionState> states(20), reference(20);
    std::vector<float> in(67), out(in.size()), expected(in.size());
    int round = 0;
    for (const Change change : changes) {
      change(cascade, other);
      for (int block = 0; block < 3; ++block, ++round) {
        for (float& x : in) x = uniform(random);
        cascade.Process(states.data(), 20, in.data(), out.data(), static_cast<std::int32_t>(in.size()), 0.0);
        YFilterCascade::RunSections(cascade.GetSections(), reference.data(), cascade.GetCount(), in.data(),
                                    expected.data(), static_cast<std::int32_t>(in.size()));
        ASSERT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0) << "round " << round;
        // The records of the sections in use; those beyond them wait to join a later design.
        ASSERT_EQ(std::memcmp(states.data(), reference.data(), cascade.GetCount() * sizeof(YFilterSectionState)), 0)
            << "round " << round;
      }
    }
    // Copies into reserved records never make forms.
    EXPECT_EQ(cascade.GetFormCount(), forms);
  }
}

TEST(FilterCascade, RedesignKeepsItsStorage) {
  YFilterCascade c;
  const int expectedCapacity[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
  for (int n = 1; n <= 9; ++n) {
    c.AddSection(YFilterSection::Peak, 1.0, 1000.0, Rate, 1.0, 1.0);
    EXPECT_EQ(c.GetSectionCapacity(), expectedCapacity[n - 1]) << n;
    EXPECT_EQ(c.GetWeightCapacity(), expectedCapacity[n - 1]) << n;
  }
  c.Design(FilterKind::BandShelfHO, 6.0, 1000.0, Rate, 1.0, 0.0, 5.0);
  const YFilterSectionDesign* sections = c.GetSections();
  const double* weights = c.GetWeights();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(weights) % 32, 0u);
  for (int round = 0; round < 3; ++round) {
    c.Design(FilterKind::Peak, 6.0, 1000.0, Rate, 1.0, 0.0, 5.0);
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(c.GetConstructedCount(), 20);
    c.Design(FilterKind::BandShelfHO, 6.0, 1000.0, Rate, 1.0, 0.0, 5.0);
    EXPECT_EQ(c.GetSections(), sections);
    EXPECT_EQ(c.GetWeights(), weights);
  }
}

TEST(FilterCascade, ReservedRecordsTakeExactlyTheirCount) {
  // A band filter reserves the most sections of any type; rounding each block up to a power of two
  // held up to twice that in every cascade of every band.
  for (const FilterKind kind : {FilterKind::BandPassHO, FilterKind::LowShelfHO, FilterKind::LowPassHO}) {
    const std::int32_t most = YFilterCascade::MostSections(kind, 10.0, Rate);
    YFilterCascade c;
    c.AddSection(YFilterSection::Peak, 1.0, 1000.0, Rate, 1.0, 1.0);
    c.ReserveSections(most);
    EXPECT_EQ(c.GetSectionCapacity(), most);
    EXPECT_EQ(c.GetConstructedCount(), most);
    // The kept record is the one designed before, and the steepest design fits without moving.
    EXPECT_EQ(c.GetSections()[0].frequency, 1000.0);
    const YFilterSectionDesign* sections = c.GetSections();
    c.Design(kind, 6.0, 1000.0, Rate, 1.0, 0.5, 10.0);
    EXPECT_GT(c.GetCount(), 1);
    EXPECT_LE(c.GetCount(), most);
    EXPECT_EQ(c.GetSections(), sections);
    // Fewer sections than built ask for nothing.
    c.ReserveSections(most - 1);
    EXPECT_EQ(c.GetSectionCapacity(), most);
    // A copy into a cascade with room (a design copies a detector's cascade in a block) keeps its
    // block.
    YFilterCascade copy;
    copy.ReserveSections(most);
    const YFilterSectionDesign* block = copy.GetSections();
    copy = c;
    EXPECT_EQ(copy.GetSections(), block);
    EXPECT_EQ(copy.GetCount(), c.GetCount());
    EXPECT_EQ(copy.MagnitudeDbAt(1000.0, Rate), c.MagnitudeDbAt(1000.0, Rate));
  }
}

TEST(FilterCascade, GrownRecordsKeepTheirDesigns) {
  YFilterCascade c;
  c.AddSection(YFilterSection::Peak, 6.0, 1000.0, Rate, 1.0, 1.0);
  c.AddSection(YFilterSection::HighShelf, -4.0, 3000.0, Rate, 0.7, 1.0);
  const YFilterSectionDesign first = c.GetSections()[0];
  const YFilterSectionDesign second = c.GetSections()[1];
  // Growth one record at a time moves the block several times.
  for (int i = 0; i < 14; ++i) c.AddSection(YFilterSection::Peak, 1.0, 500.0, Rate, 1.0, 1.0);
  ASSERT_EQ(c.GetCount(), 16);
  for (const auto& [kept, was] : {std::pair{c.GetSections()[0], first}, std::pair{c.GetSections()[1], second}}) {
    EXPECT_EQ(std::memcmp(&kept, &was, sizeof kept), 0);
  }
}

TEST(FilterCascade, CopiesTakeEveryBuiltRecord) {
  YFilterCascade source;
  source.Design(FilterKind::BandShelfHO, 6.0, 1000.0, Rate, 1.0, 0.0, 5.0);
  source.Design(FilterKind::LowShelfHO, -3.0, 200.0, Rate, 1.0, 0.5, 5.0);
  YFilterCascade copy = source;
  EXPECT_EQ(copy.GetKind(), FilterKind::LowShelfHO);
  EXPECT_EQ(copy.GetCount(), 5);
  EXPECT_EQ(copy.GetConstructedCount(), 20);
  EXPECT_NE(copy.GetSections(), source.GetSections());
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(std::memcmp(&copy.GetSections()[i], &source.GetSections()[i], sizeof(YFilterSectionDesign)), 0) << i;
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(copy.GetWeights()[i], source.GetWeights()[i]);
  EXPECT_EQ(copy.MagnitudeDbAt(50.0, Rate), source.MagnitudeDbAt(50.0, Rate));
}

}  // namespace

}  // namespace filter_cascade_test
