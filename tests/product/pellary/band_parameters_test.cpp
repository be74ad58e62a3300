/*
 * Checks the host parameters of the bands against the band fields they drive: defaults, texts,
 * parsing, binding and change notices. SetNormalized writes a band's stored value, ApplyNormalized
 * writes the value used for processing, and SyncApplied brings the second back to the first.
 * Changes raise the band set's Changed flag at once, while the posted ChangedEvent reaches its
 * handlers when the global queue is executed. When a block's thread makes the change, the post is
 * left to PrepareStorage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "HostRows.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/text/ValueTexts.h"
#include "product/pellary/PellaryBand.h"
#include "support/OnAThreadOfBlocks.h"

namespace band_parameters_test {

namespace {

// Base-10 logarithms of 20 Hz and 20000 Hz, three decades apart; frequency parameters run linearly
// between them.
constexpr double MinX = 1.3010299956639813;
constexpr double MaxX = 4.301029995663981;

// Gives the text for a position without moving the parameter; the overload below gives the text of
// its current value.
std::string Text(const YParameterBase& parameter, double x) { return Printable(parameter.GetTextForNormalized(x)); }
std::string Text(const YParameterBase& parameter) { return Printable(parameter.GetText()); }

struct ChangeCounter : YTrackedObject {
  void OnChanged(PellaryResponseView::ViewRecord&) { ++count; }
  int count = 0;
};

}  // namespace

TEST(PellaryBandParameters, DefaultFrequenciesAreLogSpaced) {
  auto plugin = MakeBoundModule();
  // With n bands, band i sits at (i + 1) / (n + 1) of the three decades. Of five, the first is at
  // 1/6: 20 * 10^0.5 = 63.2 Hz. Of the seven below, the first is at 1/8, 20 * 10^0.375 = 47.4 Hz,
  // and the last at 7/8, 8434 Hz.
  const double expected[] = {63.245553203367585, 200.0, 632.45553203367586, 2000.0, 6324.5553203367586};
  ASSERT_EQ(plugin->bandSet.bandParameters.Sets.GetCount(), 5);
  for (std::int32_t i = 0; i < 5; ++i) {
    const auto& frequency = plugin->bandSet.bandParameters.Sets[i]->frequency;
    EXPECT_NEAR(std::pow(10.0, frequency.Value.Default), expected[i], 1e-9) << i;
    // The step is the range divided by 4000, 3 / 4000, and the largest step is ten times that.
    EXPECT_DOUBLE_EQ(frequency.Value.Inc, 0.00075);
    EXPECT_DOUBLE_EQ(frequency.Value.MaxInc, 0.0075);
  }
  auto seven = MakeBoundModule(PellaryPlugin::Variant::Orvinth);
  EXPECT_NEAR(std::pow(10.0, seven->bandSet.bandParameters.Sets[0]->frequency.Value.Default), 47.4, 0.05);
  EXPECT_NEAR(std::pow(10.0, seven->bandSet.bandParameters.Sets[6]->frequency.Value.Default), 8434.0, 0.5);
}

TEST(PellaryBandParameters, TextsAndParses) {
  auto plugin = MakeBoundModule();
  PellaryBandParameterSet& s = *plugin->bandSet.bandParameters.Sets[1];
  PellaryBand& band = *plugin->bandSet.GetBandList().Bands[1];
  // Inverse of Q = 20 - 19.95 * width^(1/4): width 0 is Q 20 and width 1 is Q 0.05. For Q 0.71 the
  // ratio is -0.9669, whose fourth power is 0.8741.
  const double widthOfQ071 = std::pow((0.71 - 20.0) / 19.95, 4.0);

  // The type is set on the band directly because the width's text depends on it. The same default
  // width reads "0.71" for a Peak and "87.5%" for a LowShelfHO.
  band.Type = PellaryBandType::Peak;
  EXPECT_EQ(Text(s.q), "0.71");
  EXPECT_EQ(Text(s.q, 0.0), "20.00");
  EXPECT_EQ(Text(s.q, 1.0), "0.05");
  EXPECT_NEAR(s.q.ParseNormalized(YString("0.71")), widthOfQ071, 1e-12);
  EXPECT_NEAR(s.q.ParseNormalized(YString("0.71")), 0.8741, 5e-5);
  EXPECT_NEAR(s.q.ParseNormalized(YString("0,71")), widthOfQ071, 1e-12);
  // Unreadable text ends where a 0 would: a Q of 0 lies below 0.05 and gives the full width 1,
  // whereas 0 percent further down gives width 0.
  EXPECT_EQ(s.q.ParseNormalized(YString("Q?")), 1.0);
  band.Type = PellaryBandType::LowShelfHO;
  EXPECT_EQ(Text(s.q), "87.5%");
  EXPECT_NEAR(s.q.ParseNormalized(YString("42,5")), 0.425, 1e-12);
  EXPECT_EQ(s.q.ParseNormalized(YString("Q?")), 0.0);
  band.Type = PellaryBandType::BandShelfHO;
  EXPECT_EQ(s.q.ParseNormalized(YString("150")), 1.0);
  // Typed into the value part, the band's width moves.
  band.Type = PellaryBandType::Peak;
  // Unlike ParseNormalized, which just returns a position, this one stores the result.
  EXPECT_TRUE(s.q.Value.SetFormattedText(YString("0.71")));
  EXPECT_NEAR(band.Width, widthOfQ071, 1e-12);

  // Fifteen types lie on 14 equal steps, so a type's position is its index divided by 14. An
  // unknown name such as "Bell" falls back to position 0.
  EXPECT_EQ(Text(s.type, 4.0 / 14.0), "LowShelfHO");
  EXPECT_DOUBLE_EQ(s.type.ParseNormalized(YString("LowShelfHO")), 4.0 / 14.0);
  EXPECT_EQ(s.type.ParseNormalized(YString("Bell")), 0.0);

  EXPECT_EQ(Text(s.attack), "Auto");
  EXPECT_EQ(Text(s.attack, 0.0), "Auto");
  EXPECT_EQ(Text(s.attack, 0.5), "62 ms");
  // The value is in seconds and the text in whole milliseconds, so 0.0625 reads "62 ms" and the
  // half millisecond is lost in the text.
  EXPECT_DOUBLE_EQ(s.attack.Value.FromNormalized(0.5), 0.0625);
  EXPECT_EQ(Text(s.release), "Auto");
  EXPECT_DOUBLE_EQ(s.release.Value.Inc, 0.0025);
  EXPECT_EQ(Text(s.rmsLength), "2.0 ms");
  EXPECT_EQ(Text(s.peakHold), "2.0 ms");
  EXPECT_NEAR(s.rmsLength.ParseNormalized(YString("62,5")), 0.5, 1e-12);
  EXPECT_EQ(Text(s.threshold), "silence");
  EXPECT_EQ(Text(s.threshold, 0.5), "-12.0 dB");
  EXPECT_EQ(Text(s.semitones), "12.00");
  EXPECT_DOUBLE_EQ(s.semitones.Value.Inc, 47.0 / 4000.0);
  EXPECT_EQ(Text(s.gain), "0.00 dB");
  // The gain runs from -24 to 24 dB: -24 + 0.75 * 48 = 12.
  EXPECT_EQ(Text(s.gain, 0.75), "+12.00 dB");
  EXPECT_EQ(Text(s.harmonics, 0.0), Printable(PercentToText(-1.0)));
  EXPECT_EQ(Text(s.linkChannels), Printable(PercentToText(1.0)));
  EXPECT_EQ(Text(s.detectorDelay, 0.5), "500 ms");
  // The set-up's bands: only the middle one is on.
  EXPECT_EQ(Text(s), "Off");
  EXPECT_EQ(Text(*plugin->bandSet.bandParameters.Sets[2]), "On");

  PellaryPlugin::BandSet& set = plugin->bandSet;
  EXPECT_EQ(Text(*set.highPass), "Off");
  EXPECT_EQ(Text(*set.highPass, 0.0), "Off");
  // "Off" belongs to the bottom end alone: a single step of 0.00075 above it, divided by the range
  // of 3 to normalize it, already shows a frequency.
  EXPECT_EQ(Text(*set.highPass, 0.00075 / 3.0), Printable(FrequencyToText(std::pow(10.0, MinX + 0.00075))));
  EXPECT_EQ(Text(*set.lowPass), "Off");
  // The top end counts as "Off" with a small tolerance, so a position that rounding left just
  // short of 1 does not show a frequency.
  EXPECT_EQ(Text(*set.lowPass, 0.9999999999), "Off");
  EXPECT_EQ(Text(*set.lowPass, 0.0), Printable(FrequencyToText(20.0)));
  EXPECT_NEAR(set.highPass->ParseNormalized(YString("2 kHz")), (std::log10(2000.0) - MinX) / (MaxX - MinX), 1e-12);
  EXPECT_EQ(Text(*set.highPassType), "HP 12");
  EXPECT_EQ(Text(*set.lowPassType), "LP 12");
  EXPECT_EQ(Text(*set.lowPassType, 1.0), "LP 120");
}

TEST(PellaryBandParameters, BindingDrivesTheBandFields) {
  auto plugin = MakeBoundModule();
  PellaryBandParameterSet& s = *plugin->bandSet.bandParameters.Sets[2];
  PellaryBand& band = *plugin->bandSet.GetBandList().Bands[2];
  PellaryBandDynamics& d = band.Dynamics;
  // Pairs the field that SetNormalized writes with the one that ApplyNormalized writes. Where a
  // band has no separate processing copy, both pointers name the same field.
  struct Row {
    std::int32_t index;
    double* stored;
    double* applied;
  };
  const Row rows[] = {{1, &band.X, &band.ProcessingFrequency}, {2, &band.Y, &band.ProcessingGain},
                      {3, &band.Width, &band.ProcessingWidth}, {5, &band.HarmonicsDepth, &band.HarmonicsDepth},
                      {6, &band.HarmonicsSemitones, &band.HarmonicsSemitones}, {7, &d.Depth, &band.ProcessingDepth},
                      {8, &d.Attack, &d.Attack}, {9, &d.Release, &d.Release}, {10, &d.RMSLength, &d.RMSLength},
                      {11, &d.PeakHold, &d.PeakHold}, {12, &d.Threshold, &d.Threshold},
                      {13, &d.LevelGain, &d.LevelGain}, {14, &d.LinkChannels, &d.LinkChannels},
                      {15, &d.DetectorDelay, &d.DetectorDelay}, {16, &d.Transient, &d.Transient}};
  for (const Row& row : rows) {
    YParameter& parameter = s.GetParameter(row.index);
    const std::string name = Printable(YString(parameter.Name));
    parameter.SetNormalized(0.25);
    const double stored = *row.stored;
    EXPECT_NEAR(parameter.GetNormalized(), 0.25, 1e-12) << name;
    // Applying must reach the processing value and leave the stored one at 0.25. Rows whose two
    // pointers are equal skip that check, since there the stored field is meant to move.
    parameter.ApplyNormalized(0.75);
    EXPECT_NEAR(parameter.GetAppliedNormalized(), 0.75, 1e-12) << name;
    if (row.stored != row.applied) {
      EXPECT_EQ(*row.stored, stored) << name;
    }
    // Takes the stored value over again, undoing the applied 0.75.
    parameter.SyncApplied();
    EXPECT_EQ(*row.applied, *row.stored) << name;
  }
  // The set is itself a parameter, the band's on/off switch.
  s.SetNormalized(0.0);
  EXPECT_FALSE(band.Enabled);
  s.type.SetNormalized(13.0 / 14.0);
  EXPECT_EQ(band.Type, PellaryBandType::HighPass);
  // Each row names its band once.
  EXPECT_EQ(Printable(YString(s.q.Name)), "Q 3");
  EXPECT_EQ(Printable(YString(s.semitones.HostName)), "Semitones");
  EXPECT_EQ(Printable(YString(s.rmsLength.HostName)), "RMS Length");
}

TEST(PellaryBandParameters, ChangesRaiseTheFlagAndPostOnce) {
  auto plugin = MakeBoundModule();
  PellaryPlugin::BandSet& set = plugin->bandSet;
  PellaryBandParameterSet& s = *set.bandParameters.Sets[0];
  ChangeCounter counter;
  set.ChangedEvent.AddHandler(&counter, &ChangeCounter::OnChanged);
  // Delivers whatever the set-up posted and then lowers the flag, so that the counts below come
  // from this test's changes.
  GlobalEventQueue().ExecuteAll();
  set.Changed.store(false);
  s.gain.SetNormalized(0.6);
  // Reading with exchange lowers the flag again, so each later check proves its own change.
  EXPECT_TRUE(set.Changed.exchange(false));
  s.dynamics.ApplyNormalized(0.3);
  EXPECT_TRUE(set.Changed.exchange(false));
  s.type.ApplyNormalized(1.0);
  EXPECT_TRUE(set.Changed.exchange(false));
  // Three changes have been made by now, but a post that is still pending takes in the later ones,
  // and the handler runs once.
  EXPECT_EQ(set.ChangedEvent.GetPendingCount(), 1);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.count, 1);

  // Taking the stored values over refreshes every band's processing values.
  for (PellaryBand* band : set.GetBandList().Bands) band->Y = 3.0;
  // The loop above wrote Y directly, which leaves the processing gains behind. Syncing the
  // frequency of one band brings them up to date in all of them.
  s.frequency.SyncApplied();
  EXPECT_TRUE(set.Changed.exchange(false));
  for (PellaryBand* band : set.GetBandList().Bands) EXPECT_EQ(band->ProcessingGain, 3.0);

  // Global parameters mark the bands through their handler.
  set.shift.ApplyNormalized(0.75);
  EXPECT_TRUE(set.Changed.exchange(false));
  set.highPassType->ApplyNormalized(0.5);
  EXPECT_TRUE(set.Changed.exchange(false));
}

// A host's automation of a band that a block applies, or a thread of blocks applies while the
// global lock is taken, posts no change event there and loses none: the storage step posts it once.
TEST(PellaryBandParameters, AutomationABlockAppliesIsPostedOnceByTheStorageStep) {
  for (const BlockThreadCase& where : kBlockThreadCases) {
    SCOPED_TRACE(where.what);
    auto plugin = MakeBoundModule();
    PellaryPlugin::BandSet& set = plugin->bandSet;
    ChangeCounter counter;
    set.ChangedEvent.AddHandler(&counter, &ChangeCounter::OnChanged);
    GlobalEventQueue().ExecuteAll();
    OnAThreadOfBlocks(where, [&] { set.bandParameters.Sets[0]->gain.ApplyNormalized(0.6); });
    // The flag goes up on the applying thread itself, so the change is already visible before
    // anything is posted.
    EXPECT_TRUE(set.Changed.load());
    EXPECT_EQ(set.ChangedEvent.GetPendingCount(), 0) << "posted by the block's thread";
    plugin->PrepareStorage();
    // The second call shows that the first one used up the owed post and that nothing is posted
    // again.
    plugin->PrepareStorage();
    EXPECT_EQ(set.ChangedEvent.GetPendingCount(), 1);
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(counter.count, 1);
  }
}

}  // namespace band_parameters_test
