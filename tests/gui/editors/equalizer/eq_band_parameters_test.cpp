#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "dsp/filters/BandWidth.h"
#include "dsp/filters/YFilterSection.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/text/ValueTexts.h"
#include "gui/editors/equalizer/LogFrequencyText.h"
#include "gui/editors/equalizer/YEqResponseView.h"
#include "plugin/base/YAudioThreadScope.h"
#include "support/ExpectException.h"
#include "support/ParameterFixtures.h"
#include "support/StringPrinting.h"

namespace eq_band_parameters_test {

namespace {

using Types = YFilterSection;

// A view with its parameters built and its bands reset, as an owner sets one up.
struct BuiltView {
  explicit BuiltView(std::int32_t bands) {
    view.BandCount = bands;
    view.BandParameters.Build(view, YString());
    view.ResetBands(false);
  }
  YEqBand& Band(std::int32_t i) { return view.BandLayer.Bands[i]; }
  YEqBandParameters& Set(std::int32_t i) { return view.BandParameters[i]; }
  YEqResponseView view;
};

struct Listener : YTrackedObject {
  void On(YEqBandParameterList::BandChangeRecord& record) {
    ++calls;
    last = record.parameter;
  }
  int calls = 0;
  YParameterBase* last = nullptr;
};

double Hertz(const YEqBand& band) { return std::pow(10.0, band.X); }

TEST(EqBandParameters, ResetLaysOutTheDefaultBandsByCount) {
  struct Row {
    std::int32_t count;
    std::vector<double> hertz;
    std::vector<std::int32_t> types;
    std::vector<double> gains;
    std::int32_t enabled;  // the one band on, -1 for none
    double q;
  };
  const std::int32_t P = Types::Peak, L = Types::LowShelf, H = Types::HighShelf;
  const Row rows[] = {
      {1, {632.5}, {H}, {0}, 0, 0.7071},
      {3, {200.0, 1414.2, 10000.0}, {L, P, H}, {-3, 3, -3}, -1, 0.5686},
      {6, {53.7, 143.9, 386.1, 1035.9, 2779.0, 7455.2}, {L, P, P, P, P, H}, {0, 0, 0, 0, 0, 0}, 3, 0.7071},
      {10,
       {37.5, 70.2, 131.6, 246.6, 462.0, 865.8, 1622.3, 3039.8, 5696.1, 10673.4},
       {L, P, P, P, P, P, P, P, P, H},
       std::vector<double>(10, 0.0),
       5,
       0.7071},
  };
  for (const Row& row : rows) {
    BuiltView built(row.count);
    ASSERT_EQ(built.view.BandLayer.Bands.GetCount(), row.count);
    for (std::int32_t i = 0; i < row.count; ++i) {
      const YEqBand& band = built.Band(i);
      const std::string where = std::to_string(row.count) + " bands, band " + std::to_string(i);
      EXPECT_NEAR(Hertz(band), row.hertz[i], 0.05 + 5e-6 * row.hertz[i]) << where;
      EXPECT_EQ(band.Type, row.types[i]) << where;
      EXPECT_EQ(band.Y, row.gains[i]) << where;
      EXPECT_EQ(band.Enabled, i == row.enabled) << where;
      EXPECT_NEAR(BandWidthToQ(band.Width), row.q, 5e-5) << where;
      // The applied copies follow, and each band has its own point image.
      EXPECT_EQ(band.AppliedX, band.X) << where;
      EXPECT_EQ(band.AppliedWidth, band.Width) << where;
      EXPECT_EQ(band.PointImage, &built.view.PointImages()[i]) << where;
      // The parameters read the band.
      EXPECT_EQ(built.Set(i).Frequency.GetEdited(), band.X) << where;
      EXPECT_EQ(built.Set(i).Enable.Get(), band.Enabled) << where;
      EXPECT_EQ(Printable(built.Set(i).Type.GetText()), YFilterSection::SectionTypeNames[row.types[i]]) << where;
    }
  }
}

TEST(EqBandParameters, AResetWithoutForceKeepsTheBandsAndRefreshesTheirCopies) {
  BuiltView built(6);
  YEqBand& band = built.Band(2);
  band.X = 3.5, band.Y = 7.0, band.Width = 0.25, band.Type = Types::Notch, band.Enabled = false;
  built.view.ResetBands(false);
  EXPECT_EQ(band.X, 3.5);
  EXPECT_EQ(band.Type, Types::Notch);
  EXPECT_EQ(band.AppliedX, 3.5);
  EXPECT_EQ(band.AppliedY, 7.0);
  EXPECT_EQ(band.AppliedWidth, 0.25);
  band.Order = 2;
  // A forced reset lays the bands out again, as single sections.
  built.view.ResetBands(true);
  EXPECT_NEAR(Hertz(band), 386.1, 0.05);
  EXPECT_EQ(band.Type, Types::Peak);
  EXPECT_EQ(band.Order, 0);
  // A smaller count drops the bands beyond it and lays out the rest.
  built.view.BandCount = 3;
  built.view.ResetBands(false);
  EXPECT_EQ(built.view.BandLayer.Bands.GetCount(), 3);
  EXPECT_EQ(built.Band(0).Type, Types::LowShelf);
  EXPECT_EQ(built.Band(0).Y, -3.0);
}

TEST(EqBandParameters, BandCountsOutsideOneToThirtyTwoChangeNothing) {
  for (std::int32_t count : {0, 33, -1}) {
    YEqResponseView view;
    view.BandCount = count;
    ExpectYException([&] { view.BandParameters.Build(view, YString("X")); }, "Index out of range.");
    ExpectYException([&] { view.ResetBands(true); }, "Index out of range.");
    EXPECT_EQ(view.BandParameters.GetCount(), 0) << count;
    EXPECT_EQ(view.BandParameters.View, nullptr) << count;
    EXPECT_EQ(view.BandLayer.Bands.GetCount(), 0) << count;
  }
  // The largest count builds and resets.
  BuiltView built(32);
  EXPECT_EQ(built.view.BandParameters.GetCount(), 32);
  EXPECT_EQ(built.Band(31).PointImage, &built.view.PointImages()[31]);
}

TEST(EqBandParameters, BuildNamesRangesAndDefaultsTheHostParameters) {
  BuiltView built(6);
  YEqBandParameters& third = built.Set(2);
  const char* const names[] = {"Enable 3", "Frequency 3", "Gain 3", "Q 3", "Type 3", "Harmonics 3",
                               "Harmonics semitones 3"};
  const char* const labels[] = {"Enable", "Frequency", "Gain", "Q", "Type", "Harmonics", "Semitones"};
  for (std::int32_t slot = 0; slot < YEqBandParameters::kHostCount; ++slot) {
    EXPECT_EQ(Printable(third.Get(slot).Name), names[slot]);
    EXPECT_EQ(Printable(YString(third.Get(slot).HostName)), labels[slot]);
  }
  const double x3 = YEqResponseView::kMinX + 9.0 / 7.0;
  EXPECT_DOUBLE_EQ(third.Frequency.Value.Default, x3);
  // 386.1 Hz, as the band text and as the axis text.
  EXPECT_EQ(Printable(third.Frequency.GetText()), Printable(FrequencyToText(386.1)));
  EXPECT_EQ(Printable(LogFrequencyToText(x3)), Printable(FrequencyToText(386.1)));
  EXPECT_EQ(third.Frequency.Value.Inc, 0.00075);
  EXPECT_EQ(third.Q.Value.MaxInc, 0.0025);
  EXPECT_EQ(third.Type.Value.Count, 10);  // Peak to Notch: no all-pass
  EXPECT_EQ(Printable(third.Gain.GetTextForNormalized(1.0)), "+24.00 dB");
  EXPECT_TRUE(third.Frequency.Flags & YParameterBase::ShortSubBlocks);
  EXPECT_FALSE(third.Enable.Flags & YParameterBase::ShortSubBlocks);
  // A freshly constructed set holds 440 Hz until a build gives it its band's default.
  YEqBandParameters fresh;
  EXPECT_DOUBLE_EQ(fresh.Frequency.GetEdited(), 2.6434526764861874);
  EXPECT_EQ(Printable(fresh.Dynamics().AutoAttack.GetText()), "Auto");
}

// The ten slots only a dynamic band names: each over its own variable, with its range and texts,
// and linked to the band set as the host slots are.
TEST(EqBandParameters, DynamicSlotsKeepTheirRangesTextsAndLink) {
  struct Row {
    std::int32_t slot;
    double min, max, edited;
    const char* atDefault;
    const char* atTop;
  };
  const Row rows[] = {
      {7, -24.0, 24.0, 0.0, "0.00 dB", "+24.00 dB"}, {8, 0.0, 1.0, 0.0, "Auto", "1000 ms"},
      {9, 0.0, 1.0, 0.0, "Auto", "1000 ms"},         {10, 0.0, 1.0, 0.0, "0 ms", "1000 ms"},
      {11, 0.0, 1.0, 0.0, "0 ms", "1000 ms"},        {12, 0.0, 1.0, 1.0, "0.00 dB", "0.00 dB"},
      {13, -24.0, 24.0, 0.0, "0.00 dB", "+24.00 dB"}, {14, 0.0, 1.0, 0.0, "0.00%", "100.0%"},
      {15, 0.0, 1.0, 1.0, "1000 ms", "1000 ms"},     {16, 0.0, 1.0, 0.0, "0.00%", "100.0%"},
  };
  BuiltView built(3);
  YEqBandParameters& set = built.Set(1);
  // A build, a bind and the host slots make none of them: a set that never names them keeps no room.
  built.view.BandParameters.Bind();
  for (std::int32_t slot = 0; slot < YEqBandParameters::kHostCount; ++slot) set.Get(slot);
  EXPECT_FALSE(set.HasDynamics());
  for (const Row& row : rows) {
    YParameter& p = set.Get(row.slot);
    auto* value = dynamic_cast<YNumericValue<double>*>(p.GetValue());
    ASSERT_NE(value, nullptr) << row.slot;
    EXPECT_DOUBLE_EQ(value->Min, row.min) << row.slot;
    EXPECT_DOUBLE_EQ(value->Max, row.max) << row.slot;
    EXPECT_DOUBLE_EQ(value->Get(), row.edited) << row.slot;
    EXPECT_EQ(Printable(p.GetText()), row.atDefault) << row.slot;
    EXPECT_EQ(Printable(p.GetTextForNormalized(1.0)), row.atTop) << row.slot;
    // Each slot is one parameter of its own.
    for (const Row& other : rows) {
      if (other.slot != row.slot) {
        EXPECT_NE(&p, &set.Get(other.slot)) << row.slot << " " << other.slot;
      }
    }
    built.view.ProcessingDirty.store(false);
    p.ApplyNormalized(0.5);
    EXPECT_TRUE(built.view.ProcessingDirty.load()) << row.slot << ": the band set hears it";
  }
  EXPECT_TRUE(set.HasDynamics());
  EXPECT_FALSE(built.Set(0).HasDynamics());
}

TEST(EqBandParameters, QTextsReadAsWidthsWithinTheQRange) {
  BuiltView built(6);
  auto& q = built.Set(0).Q;
  EXPECT_EQ(Printable(q.GetText()), "0.71");
  struct Row {
    const char* text;
    double width;
  };
  const Row rows[] = {
      {"0.7071", DefaultBandWidth}, {"20", 0.0}, {"0", 1.0}, {"0.05", 1.0},
      {"40", 0.0},  // held to Q 20: the fourth power would read it as the widest band
      {"1e400", 1.0}, {"no number", 1.0},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(q.Value.FromNormalized(q.ParseNormalized(YString::Literal(row.text))), row.width, 2e-5) << row.text;
  }
  // Entering a text writes the band's width.
  EXPECT_TRUE(q.Value.SetFormattedText(YString("20")));
  EXPECT_EQ(built.Band(0).Width, 0.0);
}

TEST(EqBandParameters, EveryChangeMarksTheViewAndPostsOnceWhileAPostIsPending) {
  BuiltView built(6);
  Listener listener;
  built.view.BandParameters.BandChangedEvent.AddHandler(&listener, &Listener::On);
  GlobalEventQueue().ExecuteAll();
  auto& enable = built.Set(1).Enable;
  built.view.ProcessingDirty = false;
  // Band 2 is off: setting it off again changes nothing, but still marks and posts.
  EXPECT_FALSE(enable.SetNormalized(0.0));
  EXPECT_TRUE(built.view.ProcessingDirty);
  EXPECT_FALSE(built.Set(1).Gain.SetNormalized(built.Set(1).Gain.GetNormalized()));
  EXPECT_EQ(built.view.BandParameters.BandChangedEvent.GetPendingCount(), 1);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(listener.last, &enable);
  // A real change writes the band.
  EXPECT_TRUE(built.Set(1).Gain.SetNormalized(1.0));
  EXPECT_EQ(built.Band(1).Y, 24.0);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(listener.calls, 2);
}

// On the audio thread, and in a host set wherever it runs, a change takes no lock: it only wants
// the post, which the view's next GUI tick makes.
TEST(EqBandParameters, OnTheAudioThreadAChangeOnlyWantsAPostThatTheNextTickMakes) {
  for (bool audioThread : {true, false}) {
    BuiltView built(6);
    Listener listener;
    built.view.BandParameters.BandChangedEvent.AddHandler(&listener, &Listener::On);
    built.view.ProcessingDirty = false;
    {
      std::optional<YAudioThreadScope> audio;
      std::optional<YParameterBase::PostDeferral> hostSet;
      if (audioThread) {
        audio.emplace();
      } else {
        hostSet.emplace();
      }
      built.Set(0).Frequency.ApplyNormalized(0.5);
      built.Set(0).Gain.ApplyNormalized(0.75);
    }
    EXPECT_TRUE(built.view.ProcessingDirty) << audioThread;
    EXPECT_EQ(built.view.BandParameters.BandChangedEvent.GetPendingCount(), 0) << audioThread;
    EXPECT_DOUBLE_EQ(built.Band(0).AppliedY, 12.0) << audioThread;
    // The view's GUI tick makes the one post, a second tick none.
    built.view.Idle();
    built.view.Idle();
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(listener.calls, 1) << audioThread;
    EXPECT_EQ(listener.last, &built.Set(0).Gain) << audioThread;
  }
}

// Host automation writes only the applied copy: the stored value (what the GUI edits and a save
// writes) stays, and the response view designs from the applied one.
TEST(EqBandParameters, AppliedValuesLandInTheCopiesAndLeaveTheStoredOnes) {
  struct Row {
    const char* name;
    std::int32_t slot;
    double YEqBand::*stored;
    double YEqBandAppliedValues::*applied;
    double expected;
  };
  for (const Row& row : {Row{"gain", 2, &YEqBand::Y, &YEqBandAppliedValues::AppliedY, 12.0},
                         Row{"width", 3, &YEqBand::Width, &YEqBandAppliedValues::AppliedWidth, 0.75},
                         Row{"harmonics", 5, &YEqBand::HarmonicsDepth, &YEqBandAppliedValues::AppliedHarmonicsDepth, 0.5},
                         Row{"semitones", 6, &YEqBand::HarmonicsSemitones,
                             &YEqBandAppliedValues::AppliedHarmonicsSemitones, 1.0 + 47.0 * 0.75}}) {
    BuiltView built(2);
    YEqBand& band = built.Band(1);
    const double before = band.*row.stored;
    built.Set(1).Get(row.slot).ApplyNormalized(0.75);
    EXPECT_NEAR(band.*row.applied, row.expected, 1e-9) << row.name;
    EXPECT_EQ(band.*row.stored, before) << row.name;
    EXPECT_EQ(built.Band(0).*row.applied, built.Band(0).*row.stored) << row.name;
  }
}

struct HostTable : RecordingOwner {
  bool AddHostParameter(YParameter* parameter, const YString& group, std::int32_t, std::int32_t hide,
                        bool) override {
    rows.push_back(parameter);
    groups.push_back(Printable(group));
    hides.push_back(hide);
    return true;
  }
  std::vector<YParameter*> rows;
  std::vector<std::string> groups;
  std::vector<std::int32_t> hides;
};

// Every band's seven host parameters in their order under "EQ n", joined to the prefix with one
// dash; the view is marked named and the Counted flag is left as built.
TEST(EqBandParameters, RegistrationGroupsEachBandsHostParameters) {
  struct Row {
    const char* prefix;
    const char* third;
  };
  for (const Row& row : {Row{"", "EQ 3"}, Row{"Side chain", "Side chain - EQ 3"}, Row{"Side chain - ", "Side chain - EQ 3"}}) {
    YEqResponseView view;
    view.BandCount = 4;
    view.BandParameters.Prefix = YString::Literal(row.prefix);
    view.BandParameters.Build(view, YString());
    view.ResetBands(false);
    HostTable plugin;
    view.BandParameters.RegisterParameters(plugin);
    EXPECT_TRUE(view.ParametersNamed);
    ASSERT_EQ(plugin.rows.size(), 4u * YEqBandParameters::kHostCount) << row.prefix;
    for (std::int32_t band = 0; band < 4; ++band) {
      for (std::int32_t slot = 0; slot < YEqBandParameters::kHostCount; ++slot) {
        const std::size_t at = static_cast<std::size_t>(band * YEqBandParameters::kHostCount + slot);
        EXPECT_EQ(plugin.rows[at], &view.BandParameters[band].Get(slot)) << row.prefix << " " << at;
        EXPECT_EQ(plugin.groups[at], plugin.groups[static_cast<std::size_t>(band * YEqBandParameters::kHostCount)]);
        EXPECT_EQ(plugin.hides[at], -1);
      }
    }
    EXPECT_EQ(plugin.groups[2 * YEqBandParameters::kHostCount], row.third) << row.prefix;
    EXPECT_EQ(plugin.groups[0], std::string(row.third).replace(std::string(row.third).size() - 1, 1, "1"));
  }
}

TEST(EqBandParameters, TakingOverTheValuesRefreshesEveryBand) {
  BuiltView built(3);
  for (std::int32_t i = 0; i < 3; ++i) built.Band(i).Y = 5.0 + i;
  built.Set(0).Gain.SyncApplied();
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(built.Band(i).AppliedY, 5.0 + i);
}

// The band set that designs the filters hears of every change and take-over, on the audio thread
// too, after the view is marked.
TEST(EqBandParameters, TheListenerHearsEveryChangeAndTakeOver) {
  struct Link : YBandSetLink {
    void OnBandParameterChanged(YParameterBase& parameter) override {
      changes.push_back(&parameter);
      dirtyFirst = dirtyFirst && view->ProcessingDirty;
    }
    void TakeOverBandValues() override { ++takeOvers; }
    YEqResponseView* view = nullptr;
    std::vector<YParameterBase*> changes;
    int takeOvers = 0;
    bool dirtyFirst = true;
  };
  for (bool audio : {false, true}) {
    BuiltView built(4);
    Link link;
    link.view = &built.view;
    built.view.BandParameters.Listener = &link;
    built.view.ProcessingDirty = false;
    {
      std::optional<YAudioThreadScope> scope;
      if (audio) scope.emplace();
      built.Set(3).Q.ApplyNormalized(0.25);
      built.Set(0).Enable.SetNormalized(1.0);
      built.Set(2).Harmonics.SyncApplied();
    }
    EXPECT_EQ(link.changes, (std::vector<YParameterBase*>{&built.Set(3).Q, &built.Set(0).Enable, &built.Set(2).Harmonics}))
        << audio;
    EXPECT_EQ(link.takeOvers, 1) << audio;
    EXPECT_TRUE(link.dirtyFirst) << audio;
  }
}

}  // namespace

}  // namespace eq_band_parameters_test
