/*
 * Checks the host parameters of the auto-equalizer's ten bands: their names, ranges and defaults,
 * and how a host's change travels. A parameter moved by the host updates the band's applied values
 * and marks the equalizer for update, and the next processed block plays the result. The value
 * that gets saved is kept apart from the applied one. Frequencies are held as log10 Hz, so 1.30103
 * to 4.30103 means 20 Hz to 20 kHz.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SaldreyFixture.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"

TEST(SaldreyBandParameters, SevenPerBandInOrder) {
  struct Row {
    const char* name;
    const char* label;
    double min;
    double max;
  };
  const Row rows[] = {{"Enable", "Enable", 0, 1},          {"Frequency", "Frequency", 1.3010299956639813, 4.301029995663981},
                      {"Gain", "Gain", -24, 24},            {"Q", "Q", 0, 1},
                      {"Type", "Type", 0, 9},               {"Harmonics", "Harmonics", -1, 1},
                      {"Harmonics semitones", "Semitones", 1, 48}};
  SaldreyFixture fixture;
  SaldreyBandModel& model = fixture.plugin->equalizer.model;
  ASSERT_EQ(model.GetBandCount(), 10);
  for (std::int32_t band = 0; band < 10; ++band) {
    YEqBandParameters& set = model.GetParameters(band);
    for (std::int32_t slot = 0; slot < YEqBandParameters::kHostCount; ++slot) {
      // The slot number indexes the table, so the order of its rows is part of what is tested.
      const Row& row = rows[slot];
      YParameter& p = set.Get(slot);
      // Names count bands from 1, so band 0 has "Gain 1", while the host label carries no number.
      const std::string expected = std::string(row.name) + " " + std::to_string(band + 1);
      EXPECT_EQ(Printable(YString(p.Name)), expected);
      EXPECT_EQ(Printable(YString(p.HostName)), row.label) << expected;
      EXPECT_FALSE(p.HasFlags(YParameterBase::Stored)) << expected << ": the band list stores the bands";
      EXPECT_TRUE(p.HasFlags(YParameterBase::Counted)) << expected;
      EXPECT_EQ(p.Plugin, fixture.plugin.get()) << expected;
      // Ranges are compared where the value is a YNumericValue of double; for another value type
      // the row's minimum and maximum are not looked at.
      if (auto* value = dynamic_cast<YNumericValue<double>*>(p.GetValue())) {
        EXPECT_DOUBLE_EQ(value->Min, row.min) << expected;
        EXPECT_DOUBLE_EQ(value->Max, row.max) << expected;
      }
    }
    // Frequency defaults spread the bands strictly inside 20 Hz to 20 kHz.
    EXPECT_DOUBLE_EQ(set.Frequency.Value.Default, 1.3010299956639813 + 3.0 * (band + 1) / 11.0);
    EXPECT_EQ(set.Type.Value.Count, 10);
    // The auto-equalizer names no dynamic slot, so none is made.
    EXPECT_FALSE(set.HasDynamics()) << band;
  }
  // None of them is among the module's own parameters.
  for (YParameter* own : OwnParameters(*fixture.plugin)) {
    for (std::int32_t slot = 0; slot < YEqBandParameters::kHostCount; ++slot) {
      EXPECT_NE(own, &model.GetParameters(0).Get(slot));
    }
  }
}

TEST(SaldreyBandParameters, DefaultLayoutOfTenBands) {
  SaldreyFixture fixture;
  // Ten bands leave eleven equal gaps over three decades, so neither end of the range holds a
  // band: the first lies 3/11 of a decade above 20 Hz, the last as far below 20 kHz.
  const double first = std::pow(10.0, 1.3010299956639813 + 3.0 / 11.0);
  const double last = std::pow(10.0, 1.3010299956639813 + 30.0 / 11.0);
  EXPECT_NEAR(first, 37.5, 0.05);
  EXPECT_NEAR(last, 10673.4, 0.05);
  for (std::int32_t i = 0; i < 10; ++i) {
    const YEqBand& band = fixture.Band(i);
    EXPECT_EQ(band.Enabled, i == 5) << i;
    EXPECT_DOUBLE_EQ(band.Y, 0.0) << i;
    EXPECT_DOUBLE_EQ(band.X, 1.3010299956639813 + 3.0 * (i + 1) / 11.0) << i;
    // The outermost bands are shelves and the eight between them peaks.
    const int type = i == 0 ? YFilterSection::LowShelf : i == 9 ? YFilterSection::HighShelf : YFilterSection::Peak;
    EXPECT_EQ(band.Type, type) << i;
    EXPECT_NEAR(BandWidthToQ(band.Width), 0.7071, 1e-4) << i;
  }
}

TEST(SaldreyBandParameters, ChangesReachTheDesign) {
  SaldreyFixture fixture(1);
  fixture.DisableBands();
  SaldreyPlugin& plugin = *fixture.plugin;
  // Takes up the mark left by DisableBands, so that the NeedsUpdate check below answers for the
  // parameter changes alone.
  plugin.equalizer.Update();
  YEqBandParameters& set = plugin.equalizer.model.GetParameters(2);
  set.Enable.SetNormalized(1.0);
  set.Type.SetNormalized(0.0);
  // The host moves Frequency to 1 kHz and Gain to +6 dB; their processing values follow.
  set.Frequency.ApplyNormalized((3.0 - 1.3010299956639813) / 3.0);
  // Gain runs from −24 to +24 dB, so +6 dB is 30/48 = 0.625 of the range. Frequency is normalized
  // in log10 Hz, which puts 1 kHz at about 0.566.
  set.Gain.ApplyNormalized((6.0 + 24.0) / 48.0);
  EXPECT_TRUE(plugin.equalizer.NeedsUpdate());
  EXPECT_NEAR(fixture.Band(2).AppliedX, 3.0, 1e-9);
  EXPECT_NEAR(fixture.Band(2).AppliedY, 6.0, 1e-9);
  const std::vector<float> sine = Sine(24000, 1000.0, 48000.0, 0.2f);
  const auto out = fixture.Run({sine}, 512);
  // At the band's centre the level must rise by the full gain; the first quarter second is left
  // out of the measurement.
  EXPECT_NEAR(LevelDecibels(out[0], 12000, out[0].size()) - LevelDecibels(sine, 12000, sine.size()), 6.0, 0.1);
  // This formats a normalized position passed in, whereas the Q text below comes from the
  // parameter's own value, which the test has not touched.
  EXPECT_EQ(Printable(set.Frequency.GetTextForNormalized((3.0 - 1.3010299956639813) / 3.0)), "1000 Hz");
  EXPECT_EQ(Printable(set.Q.GetText()), "0.71");
}

// A ramp of the host moves only the applied copies: the band keeps the value the user set, and a
// save made meanwhile writes that one.
TEST(SaldreyBandParameters, HostRampsLeaveTheSavedHarmonics) {
  struct Row {
    std::int32_t slot;
    const char* key;
    // A pointer to member lets one loop body read a different applied field for each row.
    double YEqBandAppliedValues::*applied;
    double expected;
  };
  // At 0.75 of their ranges, depth is −1 + 0.75 · 2 = 0.5 and semitones are 1 + 0.75 · 47 = 36.25.
  for (const Row& row : {Row{5, "Harmonics.Depth", &YEqBandAppliedValues::AppliedHarmonicsDepth, 0.5},
                         Row{6, "Harmonics.Semitones", &YEqBandAppliedValues::AppliedHarmonicsSemitones, 36.25}}) {
    SaldreyFixture fixture;
    fixture.plugin->equalizer.model.GetParameters(4).Get(row.slot).ApplyNormalized(0.75);
    EXPECT_NEAR(fixture.Band(4).*row.applied, row.expected, 1e-9) << row.key;
    EXPECT_TRUE(fixture.plugin->equalizer.NeedsUpdate()) << row.key;
    YXMLItem saved("Module");
    fixture.plugin->Store(Saving(saved));
    YXMLItem* point = saved.FindSubItem("Graph")->GetFirstSubItem();
    // Starts at the first item under Graph and steps four times to reach band 4, which relies on
    // the bands being saved in index order with none left out.
    for (int i = 0; i < 4; ++i) point = point->GetNext();
    // An absent key shows that the ramped 0.5 or 36.25 did not get into the save.
    EXPECT_EQ(StoredAttribute(*point, YString::Literal(row.key)), "(absent)") << row.key;
  }
}
