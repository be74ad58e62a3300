/*
 * Checks how an equaliser band filter turns a design and the band's dynamics into the state its
 * processing reads: filter cascades, scaled depth, detector values and a compiled gain curve. No
 * audio runs; the tests call a setter and read the filter's fields back. Three setters rebuild one
 * filter in turn, for dynamic, listened and static use, and several tests reuse a filter so that
 * state left by the previous call would show. A shared helper supplies the design, and another
 * compares cascades section by section.
 */
#include "product/pellary/YEqBandFilter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "product/pellary/PellaryBandType.h"
#include "support/AllocationCounter.h"

namespace eq_band_filter_test {

namespace {

constexpr double Rate = 48000.0;

// Gives the band and its detector the same frequency, Q and width, and the design gain the same
// value as the band's gain. A test that needs them apart overwrites the field afterwards.
YEqBandFilterDesign DesignOf(PellaryBandType type, double gain, double depth, double frequency = 1000.0) {
  YEqBandFilterDesign design;
  design.TypeIndex = static_cast<std::int32_t>(type);
  design.Gain = design.DesignGain = gain;
  design.Depth = depth;
  design.Frequency = design.DetectorFrequency = frequency;
  design.SampleRate = Rate;
  design.Q = design.DetectorQ = 2.0;
  design.Width = design.DetectorWidth = 0.5;
  return design;
}

// Compares exactly, without tolerance, so both cascades must come from the same arithmetic on the
// same inputs. A differing count ends the helper before the loop can index past the shorter
// cascade; the calling test goes on.
void ExpectSameSections(const YFilterCascade& a, const YFilterCascade& b) {
  ASSERT_EQ(a.GetCount(), b.GetCount());
  for (int i = 0; i < a.GetCount(); ++i) {
    EXPECT_EQ(a.GetSections()[i].b0, b.GetSections()[i].b0) << i;
    EXPECT_EQ(a.GetSections()[i].c1, b.GetSections()[i].c1) << i;
    EXPECT_EQ(a.GetWeights()[i], b.GetWeights()[i]) << i;
  }
}

TEST(EqBandFilter, UnlinkedChannelsDesignAtTheirOwnGainsOrShareTheFirst) {
  PellaryBandDynamics dynamics;
  dynamics.LinkChannels = 0.5;
  YEqBandFilter filter;
  const double table[2] = {-3.0, 5.0};
  YEqBandFilterDesign design = DesignOf(PellaryBandType::Peak, 6.0, -6.0);
  // The table holds one design gain for each channel: channel 0 gets -3 dB and channel 1 gets 5
  // dB, whatever the band's own gain of 6 dB.
  design.GainTable = table;
  design.DesignGain = table[0];
  filter.SetDynamic(dynamics, design);
  ASSERT_TRUE(filter.Unlinked);
  ASSERT_EQ(filter.Cascades.GetCount(), 2);
  YFilterCascade expected;
  // The second argument is the channel's gain. The closing 5.0 only happens to equal it here: it
  // stays 5.0 for channel 0, whose gain is -3.
  expected.Design(FilterKind::Peak, 5.0, 1000.0, Rate, 2.0, 0.5, 5.0);
  ExpectSameSections(filter.Cascades[1], expected);
  expected.Design(FilterKind::Peak, -3.0, 1000.0, Rate, 2.0, 0.5, 5.0);
  ExpectSameSections(filter.Cascades[0], expected);

  // Without a table the two channels still have a cascade each, both designed at the single design
  // gain.
  design.GainTable = nullptr;
  design.DesignGain = 6.0;
  filter.SetDynamic(dynamics, design);
  ExpectSameSections(filter.Cascades[1], filter.Cascades[0]);
  EXPECT_NEAR(filter.Cascades[1].MagnitudeDbAt(1000.0, Rate), 6.0, 1e-9);

  // Linked again: one cascade, at the band's gain while it is not dynamic.
  dynamics.LinkChannels = 1.0;
  // Gain stays 6 while the design gain becomes 12, so the 6 dB measured below shows that a band
  // without depth ignores the design gain.
  design.Depth = 0.0;
  design.DesignGain = 12.0;
  filter.SetDynamic(dynamics, design);
  EXPECT_FALSE(filter.Unlinked);
  EXPECT_FALSE(filter.Dynamic);
  EXPECT_EQ(filter.Cascades.GetCount(), 1);
  EXPECT_NEAR(filter.Cascades[0].MagnitudeDbAt(1000.0, Rate), 6.0, 1e-9);
  // The grid alone unlinks the channels: LinkChannels is still 1.0 and the depth still 0.
  dynamics.LinkGridEnabled = true;
  dynamics.LinkGrid[1][0] = 0.25f;
  filter.SetDynamic(dynamics, design);
  EXPECT_TRUE(filter.Unlinked);
  EXPECT_EQ(filter.LinkGrid[1][0], 0.25f);
}

TEST(EqBandFilter, DepthCompensationsAndSideChain) {
  struct Row {
    PellaryBandType type;
    PellaryDynamicsMode mode;
    // When false, the pass frequencies have no effect: the first rows carry 2.0 and 4.0 yet expect
    // both side-chain filters off and no change of scale.
    bool bandPass;
    double highPass, lowPass;  // log10 Hz
    double scale;              // expected scaledDepth / depth
    bool highOn, lowOn;
  };
  // The same 2000 Hz that the loop passes to the design; the shelf and slope rows depend on the
  // two agreeing.
  const double log2k = std::log10(2000.0);
  // The low shelf gives 1 + 0.3 × (4.301 - 3.301) = 1.3, so a depth of -6 becomes -7.8; the high
  // slope gives 1 + 0.45 × (3.301 - 1.301) = 1.9, so -11.4. With both pass filters on, their
  // factors multiply: about 1.3145 × 1.0903 = 1.433. The last row probes the tolerance at the
  // range ends: 2e-10 above the low end switches the high-pass on, while 1e-10 below the high end
  // leaves the low-pass off.
  const Row rows[] = {
      {PellaryBandType::Peak, PellaryDynamicsMode::FilteredCompensated, false, 2.0, 4.0, 2.0 * std::sqrt(2.0), false, false},
      {PellaryBandType::PeakAnalog, PellaryDynamicsMode::Filtered, false, 2.0, 4.0, 1.0, false, false},
      {PellaryBandType::LowShelf, PellaryDynamicsMode::FilteredCompensated, false, 2.0, 4.0, 1.0 + 0.3 * std::log10(20000.0) - 0.3 * log2k, false, false},
      {PellaryBandType::HighSlope, PellaryDynamicsMode::FilteredCompensated, false, 2.0, 4.0, 1.0 - 0.45 * std::log10(20.0) + 0.45 * log2k, false, false},
      {PellaryBandType::BandShelfHO, PellaryDynamicsMode::FilteredCompensated, false, 2.0, 4.0, 1.0, false, false},
      {PellaryBandType::BandShelfHO, PellaryDynamicsMode::EntireSpectrum, true, 2.0, 4.0,
       (0.45 * 2.0 + 1.0 - 0.45 * std::log10(20.0)) * (1.0 + 0.3 * std::log10(20000.0) - 0.3 * 4.0), true, true},
      // The ends of the audio range leave the side chain open.
      {PellaryBandType::BandShelfHO, PellaryDynamicsMode::Filtered, true, std::log10(20.0), 4.301029995663981, 1.0, false, false},
      {PellaryBandType::BandShelfHO, PellaryDynamicsMode::Filtered, true, std::log10(20.0) + 2e-10, 4.301029995563981,
       0.45 * (std::log10(20.0) + 2e-10) + 1.0 - 0.45 * std::log10(20.0), true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(row.type) << " mode " << static_cast<int>(row.mode)
                                    << " high " << row.highPass << " low " << row.lowPass);
    PellaryBandDynamics dynamics;
    dynamics.Mode = row.mode;
    dynamics.BandPassEnabled = row.bandPass;
    dynamics.HighPass = row.highPass;
    dynamics.LowPass = row.lowPass;
    // A new filter for each row, since an entire-spectrum row expects an empty detector cascade
    // and a reused filter would still hold the previous row's.
    YEqBandFilter filter;
    YEqBandFilterDesign design = DesignOf(row.type, 3.0, -6.0, 2000.0);
    filter.SetDynamic(dynamics, design);
    EXPECT_TRUE(filter.Dynamic);
    EXPECT_EQ(filter.Depth, -6.0);
    // The tolerance has to stay this tight: in the last row compensation moves the result by only
    // about 5.4e-10.
    EXPECT_NEAR(filter.ScaledDepth, -6.0 * row.scale, 1e-12);
    EXPECT_EQ(filter.SideChainHighPassOn, row.highOn);
    EXPECT_EQ(filter.SideChainLowPassOn, row.lowOn);
    // The entire spectrum needs no detector filter: whatever it held stays.
    EXPECT_EQ(filter.DetectorCascade.GetCount() == 0, row.mode == PellaryDynamicsMode::EntireSpectrum);
    if (row.highOn && row.lowOn) {
      // The settings are log10 Hz and the filters take Hz: 2.0 becomes 100 and 4.0 becomes 10000.
      EXPECT_NEAR(filter.SideChainHighPass.frequency, 100.0, 1e-9);
      EXPECT_NEAR(filter.SideChainLowPass.frequency, 10000.0, 1e-9);
      EXPECT_NEAR(filter.SideChainHighPass.q, std::sqrt(0.5), 1e-12);  // the default width
    }
  }
}

TEST(EqBandFilter, DetectorValuesFollowTheDynamics) {
  PellaryBandDynamics dynamics;
  dynamics.Threshold = 0.5;
  dynamics.LevelGain = -6.0;
  dynamics.DetectorDelay = 0.0105;
  dynamics.Transient = 0.5;
  dynamics.SideChain = true;
  dynamics.InputMeasurement = true;
  const struct {
    PellaryDynamicsShape shape;
    float threshold;
  } shapes[] = {{PellaryDynamicsShape::Linear, 0.25f},
                {PellaryDynamicsShape::Squared, 0.5f},
                {PellaryDynamicsShape::Logarithmic, std::log(0.25f)}};
  // The same threshold setting of 0.5 is stored in a different form for each shape, with ln 0.25
  // about -1.386 for the logarithmic one.
  for (const auto& row : shapes) {
    dynamics.Shape = row.shape;
    YEqBandFilter filter;
    filter.SetDynamic(dynamics, DesignOf(PellaryBandType::HighShelf, 0.0, 4.0));
    EXPECT_FLOAT_EQ(filter.Threshold, row.threshold) << static_cast<int>(row.shape);
    EXPECT_TRUE(filter.LevelGainOn);
    // Decibels to a linear factor: 10^(-6 / 20) is about 0.5012.
    EXPECT_FLOAT_EQ(filter.LevelGain, 0.5011872336f);
    // Seconds to whole samples: 0.0105 × 48000 = 504.
    EXPECT_EQ(filter.DetectorDelay, 504);
    EXPECT_TRUE(filter.TransientOn);
    EXPECT_EQ(filter.TransientAmount, 0.5f);
    EXPECT_EQ(filter.Transient.GetWindowTime(), 0.01);
    EXPECT_NEAR(filter.Transient.GetRateFactor(), Rate / 44100.0, 1e-15);
    // The expected full scale is a polynomial in the window time alone, even powers first and odd
    // powers after, about 0.00765 for 0.01. The sample rate enters only the rate factor above.
    const double t = 0.01, t2 = t * t;
    EXPECT_NEAR(filter.Transient.GetFullScale(),
                ((6571.60321045 * t2 + 1110.73858786) * t2 + 9.19609538838) * t2 + 0.010402976880000026 +
                    ((-4340.17949486 * t2 - 139.423931897) * t2 - 0.354776623542) * t,
                1e-15);
    EXPECT_TRUE(filter.SideChain && filter.InputMeasurement && !filter.Listen);
  }
  // A gainless kind has no depth and no dynamics.
  YEqBandFilter pass;
  // The design asks for a depth of 4 and the dynamics still ask for a transient, so the zeros
  // below come from the filter type alone.
  pass.SetDynamic(dynamics, DesignOf(PellaryBandType::LowPass, 0.0, 4.0));
  EXPECT_FALSE(pass.Dynamic);
  EXPECT_EQ(pass.Depth, 0.0);
  EXPECT_FALSE(pass.TransientOn);
  EXPECT_EQ(pass.DetectorCascade.GetCount(), 0);
}

TEST(EqBandFilter, GainShapeCompilesShiftedAndScaledOnlyWhenItChanged) {
  PellaryBandDynamics dynamics;
  dynamics.GainShapeEnabled = true;
  dynamics.GainShape.SetLine(0.2, 0.6);
  YEqBandFilter filter;
  filter.SetDynamic(dynamics, DesignOf(PellaryBandType::Peak, 0.0, 6.0));
  EXPECT_FALSE(filter.GainShapeOn) << "no curve reserved for it yet";
  PellaryLayoutNeeds needs;
  // Room for the curve has to be reserved before the shape can take effect; the line used here
  // needs two points.
  needs.ShapePoints = 2;
  filter.Reserve(needs, 0, 48000.0);
  filter.SetDynamic(dynamics, DesignOf(PellaryBandType::Peak, 0.0, 6.0));
  ASSERT_TRUE(filter.GainShapeOn);
  EXPECT_NEAR(filter.GainShapeCurve->GetValue(0.5), 0.4, 1e-12);
  dynamics.GainShapeShift = 0.1;
  dynamics.GainShapeScale = 0.5;
  filter.SetDynamic(dynamics, DesignOf(PellaryBandType::Peak, 0.0, 6.0));
  // The shift is added before scaling: (0.4 + 0.1) × 0.5 = 0.25. The other order would give 0.3.
  EXPECT_NEAR(filter.GainShapeCurve->GetValue(0.5), 0.25, 1e-12);
  EXPECT_EQ(dynamics.GainShape.GetPoint(0).Y, 0.2);  // the band's own shape is left as it is
  {
    // The braces limit the count to this one call with unchanged inputs. Where counting is
    // unavailable the call still runs but nothing is checked.
    AllocationCounter allocations;
    filter.SetDynamic(dynamics, DesignOf(PellaryBandType::Peak, 0.0, 6.0));
    if (AllocationCounter::kAvailable) {
      EXPECT_EQ(allocations.GetCount(), 0);
    }
  }
  dynamics.GainShape.SetLine(0.0, 1.0);
  filter.SetDynamic(dynamics, DesignOf(PellaryBandType::Peak, 0.0, 6.0));
  // The new line reads 0.5 at its middle, and the shift and scale kept from before make it (0.5 +
  // 0.1) × 0.5 = 0.3.
  EXPECT_NEAR(filter.GainShapeCurve->GetValue(0.5), 0.3, 1e-12);
}

TEST(EqBandFilter, ListeningAndStaticFilters) {
  PellaryBandDynamics dynamics;
  dynamics.SideChain = true;
  // Fully unlinked, so the filter starts with two cascades and listening has to bring it back to
  // one.
  dynamics.LinkChannels = 0.0;
  YEqBandFilter filter;
  filter.SetDynamic(dynamics, DesignOf(PellaryBandType::Peak, 6.0, 6.0));
  ASSERT_EQ(filter.Cascades.GetCount(), 2);
  filter.SetListen(dynamics, static_cast<std::int32_t>(PellaryBandType::Peak), 6.0, 1000.0, Rate, 2.0, 0.5, 5.0);
  EXPECT_TRUE(filter.Listen && filter.SideChain);
  EXPECT_FALSE(filter.Dynamic || filter.Unlinked || filter.GainShapeOn || filter.SideChainLowPassOn);
  EXPECT_EQ(filter.Cascades.GetCount(), 1);
  EXPECT_TRUE(filter.ChannelEnabled[0] && filter.ChannelEnabled[1]);
  // The band region at the band's gain, little elsewhere.
  EXPECT_NEAR(filter.Cascades[0].MagnitudeDbAt(1000.0, Rate), 6.0, 0.01);
  EXPECT_LT(filter.Cascades[0].MagnitudeDbAt(100.0, Rate), -20.0);
  ExpectSameSections(filter.DetectorCascade, filter.Cascades[0]);
  // A listened high-pass plays what it removes.
  filter.SetListen(dynamics, static_cast<std::int32_t>(PellaryBandType::HighPass), 0.0, 1000.0, Rate, 0.7, 0.87, 1.0);
  EXPECT_GT(filter.Cascades[0].MagnitudeDbAt(100.0, Rate), -1.0);
  EXPECT_LT(filter.Cascades[0].MagnitudeDbAt(10000.0, Rate), -20.0);

  filter.SetStatic(false, FilterKind::BandPass, 0.0, 500.0, Rate, 4.0, 0.3, 1.0);
  // The static setter is not given the dynamics, so the side chain goes off although the band
  // still asks for it.
  EXPECT_FALSE(filter.Listen || filter.SideChain);
  EXPECT_EQ(filter.Cascades[0].GetKind(), FilterKind::BandPass);
  EXPECT_NEAR(filter.Cascades[0].MagnitudeDbAt(500.0, Rate), 0.0, 1e-9);
  ExpectSameSections(filter.DetectorCascade, filter.Cascades[0]);
  // A type index outside the types designs nothing and raises nothing.
  filter.SetListen(dynamics, 40, 6.0, 1000.0, Rate, 2.0, 0.5, 5.0);
  // The cascade held the band-pass just before, so an empty one shows that the old sections were
  // dropped.
  EXPECT_EQ(filter.Cascades[0].GetCount(), 0);
}

}  // namespace

}  // namespace eq_band_filter_test
