/*
 * Checks the module's global parameters from their creation to their effect on the filters. Most
 * tests put a value in through SetValue, let UpdateFilters turn the applied values into filter
 * state, and then read HighPass, LowPass or Processors. SetFormat has to give the sample rate
 * before UpdateFilters runs, since the pass filters' limits depend on it. Every test makes its own
 * module, so no parameter state leaks from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "HostRows.h"

namespace global_parameters_test {

namespace {

constexpr double MinX = 1.3010299956639813;
constexpr double MaxX = 4.301029995663981;

// A stored value set as the editor sets it, then taken over as the host's reset does.
template <class Parameter>
void SetValue(Parameter& parameter, double value) {
  // SetNormalized takes the normalized form, so the plain value goes through the parameter's own
  // range first. SyncApplied must come second: it takes over what was just stored, and the tests
  // read results that follow the applied value.
  parameter.SetNormalized(parameter.Value.ToNormalized(value));
  parameter.SyncApplied();
}

}  // namespace

TEST(PellaryGlobalParameters, ProcessingFindsThem) {
  for (auto variant : {PellaryPlugin::Variant::Plain, PellaryPlugin::Variant::Orvinth}) {
    auto plugin = MakeHostModule(variant);
    PellaryPlugin::BandSet& set = plugin->bandSet;
    // The list holds addresses, so IsPresent sees the band set's own parameter objects and not
    // copies of them.
    for (const YParameter* parameter : std::vector<const YParameter*>{&set.dryWet, &set.shift, &set.inputGain,
                                                                      &set.outputGain, &set.softSaturation,
                                                                      &set.analog, &set.nonlinearGain}) {
      EXPECT_TRUE(PellaryPlugin::BandSet::IsPresent(*parameter)) << Printable(YString(parameter->ShortName));
    }
    EXPECT_EQ(set.dryWet.GetApplied(), 1.0);
    EXPECT_EQ(set.shift.Value.Min, -24.0);
    EXPECT_EQ(set.shift.Value.Max, 24.0);
    EXPECT_EQ(plugin->autoEq.smoothness.Value.Max, 0.2);
    EXPECT_EQ(plugin->autoEq.smoothness.GetApplied(), 0.05);
    EXPECT_EQ(Printable(YString(set.lowPassType->ShortName)), "LPType");
    EXPECT_EQ(Printable(YString(set.highPassType->ShortName)), "HPType");
    EXPECT_EQ(plugin->autoEq.AnalyzerSettings().source, 3);
    EXPECT_FLOAT_EQ(plugin->autoEq.AnalyzerSettings().alpha, 0.4f);
    // An address comparison: processing has to read the band set's own applied field, so an equal
    // number held elsewhere would not pass.
    EXPECT_EQ(set.HighPassFrequency, &set.highPassApplied);
    EXPECT_EQ(*set.HighPassType, 2);
  }
}

// Each limit is bracketed by two rows. The high-pass is off at 20.5 Hz and on at 21 Hz; the
// low-pass is on at 19999 Hz and off at 20000 Hz. The 22050 rows test the other limit, half the
// sample rate: 11025 Hz is off although it lies well inside the audible range, while 11000 Hz is
// on.
TEST(PellaryGlobalParameters, PassFilterLimits) {
  const struct {
    const char* name;
    bool highPass;
    double hertz;
    double rate;
    bool on;
  } rows[] = {
      {"HP 20.5 Hz", true, 20.5, 48000.0, false},   {"HP 21 Hz", true, 21.0, 48000.0, true},
      {"HP 11025 Hz at 22050", true, 11025.0, 22050.0, false}, {"HP 11000 Hz at 22050", true, 11000.0, 22050.0, true},
      {"LP 19999 Hz", false, 19999.0, 48000.0, true}, {"LP 20000 Hz", false, 20000.0, 48000.0, false},
      {"LP 11025 Hz at 22050", false, 11025.0, 22050.0, false},
  };
  for (const auto& row : rows) {
    auto plugin = MakeHostModule(PellaryPlugin::Variant::Plain);
    PellaryPlugin::BandSet& set = plugin->bandSet;
    if (row.highPass) {
      // The parameter holds the base-10 logarithm of the frequency, so 21 Hz is stored as about
      // 1.322.
      SetValue(*set.highPass, std::log10(row.hertz));
    } else {
      SetValue(*set.lowPass, std::log10(row.hertz));
    }
    set.SetFormat(2, row.rate);
    ASSERT_TRUE(set.UpdateFilters()) << row.name;
    const PassFilter& filter = row.highPass ? set.HighPass : set.LowPass;
    EXPECT_EQ(filter.On, row.on) << row.name;
    // The other filter stays at its inactive end.
    EXPECT_FALSE((row.highPass ? set.LowPass : set.HighPass).On) << row.name;
  }
}

TEST(PellaryGlobalParameters, PassFilterHandleReachesTheParameter) {
  auto plugin = MakeHostModule(PellaryPlugin::Variant::Plain);
  PellaryPlugin::BandSet& set = plugin->bandSet;
  // The editor drags the point, then fires the handle's event.
  *set.highPassHandle.Value = 2.0;
  PellaryPassFilterHandle::Record record;
  set.highPassHandle.ChangedEvent.ExecuteImmediately(record);
  EXPECT_EQ(set.highPassValue, 2.0);
  EXPECT_EQ(Printable(set.highPassHandle.Label), "HP");
  EXPECT_EQ(set.highPassHandle.Color.ToARGB(), 0xff800000u);
}

// The factor is 2 to the power of semitones / 12, so 12 gives 2, -12 gives 0.5 and 24 gives 4.
// Those are exact in float; one semitone is not, so its expected value is rounded to float to let
// the exact comparison hold.
TEST(PellaryGlobalParameters, ShiftFactor) {
  const struct {
    double semitones;
    double factor;
  } rows[] = {{12.0, 2.0}, {-12.0, 0.5}, {0.0, 1.0}, {24.0, 4.0}, {1.0, static_cast<float>(std::pow(2.0, 1.0 / 12.0))}};
  auto plugin = MakeHostModule(PellaryPlugin::Variant::Plain);
  PellaryPlugin::BandSet& set = plugin->bandSet;
  set.SetFormat(2, 48000.0);
  // One module serves all rows, and neighbouring rows differ, so each later pass really changes
  // the shift before UpdateFilters is expected to return true.
  for (const auto& row : rows) {
    SetValue(set.shift, row.semitones);
    ASSERT_TRUE(set.UpdateFilters());
    EXPECT_EQ(set.Processors.FrequencyFactor, row.factor) << row.semitones;
  }
}

// Made again, the parameters replace the earlier ones: nothing is listed twice, the old pass-filter
// objects are gone (the address sanitizer sees any use of them), and the table is the same.
TEST(PellaryGlobalParameters, CreatedAgainReplacesThem) {
  auto plugin = MakeHostModule(PellaryPlugin::Variant::Orvinth);
  PellaryPlugin::BandSet& set = plugin->bandSet;
  // The hidden rows follow the visible ones in no fixed order.
  const auto visibleRows = [&] {
    std::vector<std::string> rows;
    for (const std::string& row : ModuleHostRows(*plugin)) {
      if (row.find("| visible") != std::string::npos) rows.push_back(row);
    }
    return rows;
  };
  const std::vector<std::string> before = visibleRows();
  const std::int32_t listed = plugin->GetParameterList().GetCount();
  // Kept only to compare addresses; it must not be dereferenced once CreateParameters has run
  // again.
  const YParameter* oldHighPass = set.highPass.get();
  const std::int32_t bandSets = set.bandParameters.Sets.GetCount();
  plugin->CreateParameters();
  EXPECT_NE(set.highPass.get(), oldHighPass);
  EXPECT_EQ(plugin->GetParameterList().GetCount(), listed);
  // The set drops repeated pointers, so a size equal to the list's count proves that no entry is
  // in it twice.
  std::set<const YParameterBase*> unique(plugin->GetParameterList().begin(), plugin->GetParameterList().end());
  EXPECT_EQ(static_cast<std::int32_t>(unique.size()), listed);
  EXPECT_EQ(set.bandParameters.Sets.GetCount(), bandSets);
  EXPECT_EQ(plugin->GetRowProviders()[0].GetCount(), 1);
  // Each handler once.
  EXPECT_EQ(set.dryWet.AppliedEvent.GetHandlerCount(), 1);
  EXPECT_EQ(set.highPassHandle.ChangedEvent.GetHandlerCount(), 1);
  EXPECT_EQ(plugin->performEqualize.ValueChangedEvent.GetHandlerCount(), 1);
  // The qualified name runs the base class's ordering directly, even if a derived class overrides
  // it. The rows are compared only after this step.
  plugin->YAudioPluginBase::UpdateParameterOrder(true);
  EXPECT_EQ(visibleRows(), before);
  // Five hidden rows are expected beside the visible ones. Only their number is checked, because
  // their order may change.
  EXPECT_EQ(ModuleHostRows(*plugin).size(), static_cast<std::size_t>(before.size() + 5));
  // The rows drive the new objects.
  const std::int32_t row = plugin->FindParameterIndex(set.highPass.get());
  // A parameter that is not found would give a negative index, so the test stops here before
  // GetRow uses it.
  ASSERT_GE(row, 0);
  EXPECT_EQ(plugin->GetRow(row)->parameter, set.highPass.get());
}

// At 0 % dry/wet no band is built, while the pass filters still act.
TEST(PellaryGlobalParameters, DryWetZeroLeavesOnlyThePassFilters) {
  auto plugin = MakeBoundModule(PellaryPlugin::Variant::Plain);
  PellaryPlugin::BandSet& set = plugin->bandSet;
  // The bands get real work to do, and RefreshProcessingValues follows the field changes so that
  // processing sees them.
  for (PellaryBand* band : set.GetBandList().Bands) {
    band->Enabled = true;
    band->Y = 6.0;
    band->RefreshProcessingValues();
  }
  // 2.0 is the logarithm of 100 Hz, well inside the range where the high-pass is on.
  SetValue(*set.highPass, 2.0);
  set.SetFormat(2, 48000.0);
  ASSERT_TRUE(set.UpdateFilters());
  // Proves that the bands build filters at the default dry/wet. Without this check, the zero count
  // below could also come from bands that were never active.
  EXPECT_GT(set.Processors.FilterCount, 0);
  SetValue(set.dryWet, 0.0);
  ASSERT_TRUE(set.UpdateFilters());
  // The count covers the band filters only: it reaches zero while the high-pass is still on.
  EXPECT_EQ(set.Processors.FilterCount, 0);
  EXPECT_TRUE(set.HighPass.On);
}

}  // namespace global_parameters_test
