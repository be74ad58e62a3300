#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dsp/filters/BandWidth.h"
#include "dsp/filters/YFilterSection.h"
#include "gui/editors/equalizer/YEqBandModel.h"
#include "modulation/modulators/YEqualizer.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace eq_band_model_test {

namespace {

constexpr double kRate = 48000.0;

// A band set with the view's model, set up as its owner does: parameters, then the reset.
struct ModelledEqualizer {
  explicit ModelledEqualizer(std::int32_t bands) {
    equalizer.Model = &model;
    equalizer.BandCount = bands;
    model.CreateBandParameters(equalizer, bands);
    equalizer.ResetBands(0);
    equalizer.SampleRate = kRate;
  }
  YEqBand& Band(std::int32_t i) { return model.GetBand(i); }
  YEqBandModel model;
  YEqualizer equalizer;
};

bool SameCoefficients(const YFilterSection& a, const YFilterSection& b) {
  return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.c1 == b.c1 && a.c2 == b.c2;
}

bool IsPassThrough(const YFilterSection& s) { return s.b0 == 1.0 && s.b1 == 0.0 && s.b2 == 0.0 && s.c1 == 0.0 && s.c2 == 0.0; }

TEST(EqBandModel, SetUpBuildsTheViewOnceWithinOneToThirtyTwoBands) {
  ModelledEqualizer six(6);
  EXPECT_EQ(six.model.GetBandCount(), 6);
  EXPECT_EQ(six.model.View.BandParameters.GetCount(), 6);
  EXPECT_NEAR(std::pow(10.0, six.Band(3).X), 1035.9, 0.05);
  EXPECT_TRUE(six.Band(3).Enabled);
  // A second set-up changes nothing.
  six.model.CreateBandParameters(six.equalizer, 3);
  EXPECT_EQ(six.model.View.BandCount, 6);
  EXPECT_EQ(six.model.View.BandParameters.GetCount(), 6);
  for (std::int32_t count : {0, 33, -1}) {
    YEqBandModel model;
    YEqualizer equalizer;
    ExpectYException([&] { model.CreateBandParameters(equalizer, count); }, "Index out of range.");
    EXPECT_EQ(model.View.BandCount, 0) << count;
    EXPECT_EQ(model.View.BandParameters.GetCount(), 0) << count;
    // A band set whose model has no bands keeps its own.
    equalizer.Model = &model;
    equalizer.BandCount = 2;
    equalizer.ResetBands(0);
    EXPECT_EQ(model.GetBandCount(), 0) << count;
  }
}

// Each band designs its section from the applied values, on the channels it is switched on for;
// whatever cannot be designed passes the signal unchanged.
TEST(EqBandModel, BandsDesignTheirSectionsFromTheAppliedValues) {
  struct Row {
    const char* name;
    void (*edit)(YEqBand&);
    bool even;
    bool odd;
  };
  const Row rows[] = {
      {"both channels", [](YEqBand&) {}, true, true},
      {"left only", [](YEqBand& b) { b.R = false; }, true, false},
      {"right only", [](YEqBand& b) { b.L = false; }, false, true},
      {"no channel", [](YEqBand& b) { b.L = b.R = false; }, false, false},
      {"off", [](YEqBand& b) { b.Enabled = false; }, false, false},
      {"muted", [](YEqBand& b) { b.Mute = true; }, false, false},
      {"all-pass", [](YEqBand& b) { b.Type = YFilterSection::AllPass; }, false, false},
      {"negative type", [](YEqBand& b) { b.Type = -1; }, false, false},
      {"gain not finite", [](YEqBand& b) { b.AppliedY = std::numeric_limits<double>::quiet_NaN(); }, false, false},
  };
  for (const Row& row : rows) {
    ModelledEqualizer eq(4);
    YEqBand& band = eq.Band(1);
    band.Enabled = true;
    band.Type = YFilterSection::Peak;
    // The set values differ from the applied ones: the design reads the applied.
    band.X = 2.0, band.Y = -9.0, band.Width = 0.2;
    band.AppliedX = 3.0, band.AppliedY = 6.0, band.AppliedWidth = BandQToWidth(2.0);
    row.edit(band);
    eq.model.CommitBand(eq.equalizer, 1);
    const YEqualizerBand& section = eq.equalizer.GetBand(1);
    EXPECT_EQ(section.EnabledEven, row.even) << row.name;
    EXPECT_EQ(section.EnabledOdd, row.odd) << row.name;
    if (row.even || row.odd) {
      YFilterSection reference;
      reference.Design(YFilterSection::Peak, 6.0, 1000.0, kRate, BandWidthToQ(BandQToWidth(2.0)));
      EXPECT_TRUE(SameCoefficients(section.Section, reference)) << row.name;
    } else {
      EXPECT_TRUE(IsPassThrough(section.Section)) << row.name;
    }
  }
  // Above half the rate a band is designed just below it; without a rate nothing runs.
  ModelledEqualizer high(2);
  high.Band(0).Enabled = true;
  high.Band(0).AppliedX = std::log10(30000.0);
  high.model.CommitBand(high.equalizer, 0);
  YFilterSection reference;
  reference.Design(high.Band(0).Type, high.Band(0).AppliedY, kRate / 2.0 - 1.0, kRate, DefaultBandQ);
  EXPECT_TRUE(SameCoefficients(high.equalizer.GetBand(0).Section, reference));
  high.equalizer.SampleRate = 0.0;
  high.model.UpdateCurve(high.equalizer);
  EXPECT_FALSE(high.equalizer.GetBand(0).EnabledEven);
  EXPECT_TRUE(IsPassThrough(high.equalizer.GetBand(0).Section));
}

// The band set's own Store: "Graph" holds one "point" per band; a shorter or wilder tree loads
// within the view's ranges and types, the applied values following the loaded ones.
TEST(EqBandModel, TheGraphLoadsWithinTheViewsRangesAndTypes) {
  YXMLItem tree("Equalizer");
  YXMLItem* graph = tree.AddSubItem("Graph");
  YXMLItem* first = graph->AddSubItem("point");
  first->SetAttribute("X", DoubleValue(5.0));
  first->SetAttribute("type", TextValue("AllPass"));
  YXMLItem* second = graph->AddSubItem("POINT");
  second->SetAttribute("Y", DoubleValue(-40.0));
  second->SetAttribute("type", TextValue("notch"));
  ModelledEqualizer eq(6);
  eq.equalizer.Store(Loading(tree));
  EXPECT_EQ(eq.Band(0).X, YEqResponseView::kMaxX);
  EXPECT_EQ(eq.Band(0).AppliedX, YEqResponseView::kMaxX);
  EXPECT_EQ(eq.Band(0).Type, YFilterSection::Peak) << "the bands offer no all-pass";
  EXPECT_EQ(eq.Band(1).Y, -24.0);
  EXPECT_EQ(eq.Band(1).AppliedY, -24.0);
  EXPECT_EQ(eq.Band(1).Type, YFilterSection::Notch);
  for (std::int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(eq.equalizer.GetBand(i).Loaded, i < 2) << i;
    EXPECT_EQ(eq.Band(i).Enabled, i < 2) << i;
  }
  // Saved and loaded into another set, every band comes back.
  YXMLItem saved("Equalizer");
  eq.equalizer.Store(Saving(saved));
  EXPECT_EQ(saved.FindSubItem("Graph")->CountSubItems("point"), 6);
  ModelledEqualizer other(6);
  other.equalizer.Store(Loading(saved));
  YXMLItem again("Equalizer");
  other.equalizer.Store(Saving(again));
  EXPECT_EQ(TreeText(again), TreeText(saved));
  EXPECT_EQ(SavedBytes(again, false), SavedBytes(saved, false));
}

}  // namespace

}  // namespace eq_band_model_test
