/*
 * Checks how modulation parameters turn typed text, host positions and edited values into stored
 * numbers, and how those numbers are shown. The generator tests rest on a pair of settings: an
 * edited side that the editor writes and an applied side that host changes move. A sync copies
 * edited to applied, while a host change leaves the edited side alone. Changes mark the table or
 * the harmonics as dirty, and the next table step consumes those marks. Change events wait in the
 * global queue, so listeners count them only after ExecuteAll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/NotifyGenerator.h"
#include "modulation/parameters/YFourDecimalsValue.h"
#include "modulation/parameters/YGeneratorPercentParameter.h"
#include "modulation/parameters/YGeneratorSetParameters.h"
#include "modulation/parameters/YGeneratorShapeParameter.h"
#include "modulation/parameters/YLinearFrequencyParameter.h"
#include "modulation/parameters/YPhaseParameter.h"
#include "modulation/parameters/YPitchShiftParameters.h"
#include "modulation/parameters/YPowerOfTwoParameter.h"
#include "modulation/parameters/YRampedGainParameter.h"
#include "plugin/parameters/YFrequencyParameter.h"
#include "support/StringPrinting.h"

namespace {

// One entry typed into a value: whether it answers a change and the value it leaves.
struct Entry {
  const char* kind;
  const char* text;
  bool changes;
  double expected;
};

// The three values are static and outlive each call, so every call points the chosen one at the
// caller's variable. Use the returned reference only while that variable lives. A kind that
// matches no name gets the frequency value with whatever limits it has at the time.
YNumericValue<double>& ValueOfKind(const std::string& kind, double& variable) {
  static double phaseVariable, gainVariable, frequencyVariable;
  static YPhaseValue phase(phaseVariable);
  static YGainValue gain(gainVariable, 0.0, 10.0);
  static YLogFrequencyValue frequency(frequencyVariable);
  YNumericValue<double>* value = &frequency;
  if (kind == "phase") value = &phase;
  if (kind == "gain") value = &gain;
  // The limits are base-10 exponents: 1.0 stands for 10 Hz and 4.5 for about 31.6 kHz, so "1 kHz"
  // is stored as 3.0.
  if (kind == "frequency") {
    frequency.Min = 1.0;
    frequency.Max = 4.5;
  }
  value->Target = &variable;
  return *value;
}

TEST(ModulatorParameters, TypedTextsSetTheirValueOrLeaveItAlone) {
  // Differs from every value that an accepted entry gives and from zero, so neither a stray write
  // nor a reset can pass unnoticed.
  constexpr double kStart = 0.125;
  // Phases are typed in degrees and stored as cycles: 90 / 360 = 0.25. Gains are typed in decibels
  // and stored linear, so +20 gives exactly the upper limit of 10. A comma works as the decimal
  // sign. Refused are texts without a number, 1e400, which no double can hold, 1e300 dB, whose
  // linear gain overflows, and frequencies of zero or less, which have no logarithm.
  const Entry entries[] = {
      {"phase", "90", true, 0.25},
      {"phase", "  22,5", true, 22.5 / 360.0},
      {"phase", "", false, kStart},
      {"phase", "abc", false, kStart},
      {"phase", "1e400", false, kStart},
      {"gain", "-6", true, std::pow(10.0, -6.0 / 20.0)},
      {"gain", "-6,5 dB", true, std::pow(10.0, -6.5 / 20.0)},
      {"gain", "+20", true, 10.0},
      {"gain", "abc", false, kStart},
      {"gain", "", false, kStart},
      {"gain", "1e400", false, kStart},
      {"gain", "1e300", false, kStart},
      {"frequency", "1 kHz", true, 3.0},
      {"frequency", "100", true, 2.0},
      {"frequency", "0", false, kStart},
      {"frequency", "-20 Hz", false, kStart},
      {"frequency", "abc", false, kStart},
  };
  for (const Entry& entry : entries) {
    double variable = kStart;
    YNumericValue<double>& value = ValueOfKind(entry.kind, variable);
    EXPECT_EQ(value.SetFormattedText(YString::Literal(entry.text)), entry.changes) << entry.kind << " " << entry.text;
    // Refused rows expect kStart, so this same line proves that they wrote nothing.
    EXPECT_NEAR(variable, entry.expected, 1e-12) << entry.kind << " " << entry.text;
    if (!entry.changes) {
      // ParseNormalized answers 0.0 for a refused text, which also is the position of the minimum.
      // Only the result of SetFormattedText tells the two apart.
      EXPECT_EQ(value.ParseNormalized(YString::Literal(entry.text)), 0.0) << entry.kind << " " << entry.text;
    }
  }
}

// The parameters keep working on the local variables: GetText shows what the variable holds now,
// while GetTextForNormalized formats a position in the range without storing it.
TEST(ModulatorParameters, ValuesShowTheirUnits) {
  double level = 1.0;
  YLinearGainParameter gain(level, 0.0, 2.0);
  double cycle = 0.0;
  YPhaseParameter phase(cycle);
  double hertz = 440.0;
  YLinearFrequencyParameter frequency(hertz);
  frequency.Value.Max = 1000.0;
  std::int32_t exponent = 11;
  YPowerOfTwoParameter size(exponent);
  size.Value.Min = 8;
  size.Value.Max = 14;
  double q = 0.70710678;
  YFourDecimalsValue bandpassQ(q, 0.0, 1.0);

  // 5e-11 is about -206 dB and already reads as silence instead of a number.
  const std::pair<double, const char*> gains[] = {{5e-11, "silence"}, {0.5, "-6.02 dB"}, {1.0, "0.00 dB"}};
  for (auto [linear, text] : gains) {
    level = linear;
    EXPECT_EQ(gain.GetText(), YString::Literal(text)) << linear;
  }
  // A quarter of the range 0 to 2 is a gain of 0.5, hence -6.02 dB, although level holds 1.0 by
  // now.
  EXPECT_EQ(gain.GetTextForNormalized(0.25), YString("-6.02 dB"));
  EXPECT_EQ(phase.GetText(), Units(u"0° (0%)"));
  EXPECT_EQ(phase.GetTextForNormalized(0.25), Units(u"90° (25.0%)"));
  EXPECT_EQ(frequency.GetText(), YString("440.0 Hz"));
  EXPECT_EQ(frequency.GetTextForNormalized(0.5), YString("500.0 Hz"));
  EXPECT_EQ(size.GetText(), YString("2048"));
  // The position runs over the exponents, not the sizes: halfway between 8 and 14 is 11, and 2^11
  // = 2048.
  EXPECT_EQ(size.GetTextForNormalized(0.5), YString("2048"));
  EXPECT_EQ(bandpassQ.GetFormattedText(), YString("0.7071"));
}

TEST(ModulatorParameters, PowerOfTwoEntryTakesTheLowerExponentAndStaysInRange) {
  YPowerOfTwoParameter size;
  size.Value.Min = 0;
  size.Value.Max = 20;
  // A size between two powers takes the lower one: 3000 lies between 2^11 = 2048 and 2^12 = 4096
  // and gives 11. Huge numbers stop at the maximum exponent 20; negative numbers and text without
  // digits end at 0.
  const std::pair<const char*, int> entries[] = {{"3000", 11}, {"2048", 11}, {"2", 1},    {"3", 1},
                                                 {"1", 1},     {"0", 0},     {"-3", 0},   {"99999999999", 20},
                                                 {"1024", 10}, {"abc", 0}};
  for (auto [text, exponent] : entries) {
    EXPECT_DOUBLE_EQ(size.ParseNormalized(YString::Literal(text)), exponent / 20.0) << text;
  }
  // Parsing only computes the position; SetNormalized stores it. 11 / 20 = 0.55 must come back as
  // exactly 11, so the way back must not cut off a rounding error.
  size.SetNormalized(size.ParseNormalized(YString("3000")));
  EXPECT_EQ(size.Value.Get(), 11);
  EXPECT_EQ(size.GetText(), YString("2048"));
}

// The stored value is log10(1 / period): 0.001 s is 1000 Hz and gives 3. A period of 1e-9 would
// give 9 and is limited to 5, yet still counts as set. Shorter, zero, negative and NaN periods are
// refused and leave the variable as it was.
TEST(ModulatorParameters, ALogFrequencyFollowsAPeriodAboveTheSmallestOne) {
  double variable = 2.0;
  YLogFrequencyValue frequency(variable);
  frequency.Min = -1.0;
  frequency.Max = 5.0;
  EXPECT_TRUE(frequency.SetFromPeriod(0.001));
  EXPECT_NEAR(variable, 3.0, 1e-12);
  EXPECT_TRUE(frequency.SetFromPeriod(1e-9));
  EXPECT_EQ(variable, 5.0);
  for (double period : {1e-10, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    variable = 2.0;
    EXPECT_FALSE(frequency.SetFromPeriod(period)) << period;
    EXPECT_EQ(variable, 2.0) << period;
  }
}

TEST(ModulatorParameters, ARampedGainRampsOncePerChange) {
  double level = 0.5;
  YRampedGainParameter threshold(level, 0.0, 1.0);
  threshold.SetupContinuousParameter(nullptr, YString("Threshold"), YString(), YString());
  double start = -1.0, step = -1.0;
  // GetRamp takes the sample count and a scale, and writes start and step even when it returns
  // false. The -1.0 before the call proves that. The scale multiplies the gain: 0.5 * 2.0 = 1.0.
  EXPECT_FALSE(threshold.GetRamp(10, start, step, 2.0));
  EXPECT_DOUBLE_EQ(start, 1.0);
  EXPECT_EQ(step, 0.0);

  threshold.ApplyNormalized(0.75);
  EXPECT_TRUE(threshold.GetRamp(10, start, step, 2.0));
  EXPECT_DOUBLE_EQ(start, 1.0);
  // The change from 0.5 to 0.75, scaled by 2, is spread over 10 samples: (1.5 - 1.0) / 10 = 0.05.
  // Asking for the ramp uses it up, so the next call starts at 1.5 and stands still.
  EXPECT_DOUBLE_EQ(step, 0.05);
  EXPECT_FALSE(threshold.GetRamp(10, start, step, 2.0));
  EXPECT_DOUBLE_EQ(start, 1.5);
  EXPECT_EQ(step, 0.0);

  // A sync ends any ramp at the edited value.
  threshold.SyncApplied();
  // ApplyNormalized moved only the applied side, so level still holds 0.5 and the sync goes back
  // to it.
  EXPECT_FALSE(threshold.GetRamp(10, start, step, 1.0));
  EXPECT_DOUBLE_EQ(start, 0.5);
  // No samples: the ramp is taken but does not step.
  threshold.ApplyNormalized(1.0);
  EXPECT_TRUE(threshold.GetRamp(0, start, step, 1.0));
  // Dividing the change by zero samples would give an infinite step.
  EXPECT_EQ(step, 0.0);
}

// The argument acts as a linear factor: 2.0 doubles the gain.
TEST(ModulatorParameters, ScalingARampedGainWritesBothSidesWithinTheRange) {
  double level = 0.4;
  YRampedGainParameter threshold(level, 0.0, 1.0);
  threshold.SetupContinuousParameter(nullptr, YString("Threshold"), YString(), YString());
  // Each row starts from the result of the row before, so their order matters: 0.4 * 2 = 0.8, then
  // 1.6 is limited to 1.0, then 0.25. Negative and non-finite factors are ignored: -1 would
  // otherwise end at 0 and infinity at 1. Zero is a valid factor and comes last because no later
  // factor could raise the gain again.
  const std::pair<double, double> factors[] = {{2.0, 0.8}, {2.0, 1.0}, {0.25, 0.25}, {-1.0, 0.25},
                                               {std::numeric_limits<double>::quiet_NaN(), 0.25},
                                               {std::numeric_limits<double>::infinity(), 0.25}, {0.0, 0.0}};
  for (auto [factor, expected] : factors) {
    // True is returned for ignored factors too, so the result does not tell whether the gain
    // moved.
    EXPECT_TRUE(threshold.ApplyGainDecibels(factor)) << factor;
    EXPECT_DOUBLE_EQ(level, expected) << factor;
    EXPECT_DOUBLE_EQ(threshold.GetApplied(), expected) << factor;
  }
}

TEST(ModulatorParameters, PitchShiftsShowSignedNumbersAndCentsStartBipolar) {
  YPitchShiftParameters shift;
  shift.Octaves.Value.Min = -3;
  shift.Octaves.Value.Max = 3;
  shift.Octaves.Value.Assign(1);
  EXPECT_EQ(shift.Octaves.GetText(), YString("+1"));
  EXPECT_EQ(shift.Cents.Value.Min, -12.0);
  EXPECT_EQ(shift.Cents.Value.Max, 12.0);
  // Position 0.5 in a range from -12 to 12 means no shift.
  EXPECT_DOUBLE_EQ(shift.Cents.GetNormalized(), 0.5);
}

// Counts the generator's change events that reach the GUI thread.
struct GeneratorListener : YTrackedObject {
  int posts = 0;
  void OnChange(YSignalGeneratorChange&) { ++posts; }
};

// Binds two parameters to one generator, each to an edited and applied pair. Members are destroyed
// in reverse order, so the generator outlives the parameters and the listener that refer to it.
struct BoundShape {
  YSignalGenerator generator;
  GeneratorListener listener;
  YGeneratorShapeParameter shape;
  YGeneratorPercentParameter morph;
  BoundShape() {
    // Delivers events left over from earlier tests before the listener is added, so posts counts
    // only this generator's changes.
    GlobalEventQueue().ExecuteAll();
    generator.SettingsChangedEvent.AddHandler(&listener, &GeneratorListener::OnChange);
    shape.Bind(&generator, generator.Edited.Shape, generator.Applied.Shape);
    // With a range of 0 to 15, position k / 15 is shape k.
    shape.Value.Min = 0.0;
    shape.Value.Max = 15.0;
    morph.Bind(&generator, generator.Edited.EnvelopeDepth, generator.Applied.EnvelopeDepth);
    // Cleared last, so that a dirty table found later comes from the test's own change.
    generator.TableDirty = false;
  }
};

TEST(ModulatorParameters, HostChangesOfTheShapeMoveTheAppliedSettingAndPostOnce) {
  BoundShape s;
  s.generator.HarmonicsDirty = true;
  const double edited = s.generator.Edited.Shape;
  // Ten changes without running the queue in between give a single event; the listener then reads
  // the latest state, shape 10.
  for (int k = 1; k <= 10; ++k) s.shape.ApplyNormalized(k / 15.0);
  EXPECT_DOUBLE_EQ(s.generator.Applied.Shape, 10.0);
  EXPECT_EQ(s.generator.Edited.Shape, edited);
  EXPECT_TRUE(s.generator.TableDirty);
  EXPECT_TRUE(s.generator.HarmonicsDirty) << "the pending regeneration stays";
  EXPECT_DOUBLE_EQ(s.shape.GetAppliedNormalized(), 10.0 / 15.0);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(s.listener.posts, 1);

  s.morph.ApplyNormalized(0.5);
  EXPECT_DOUBLE_EQ(s.generator.Applied.EnvelopeDepth, 0.5);
  GlobalEventQueue().ExecuteAll();
  // Once the queue has delivered the first event, the next change posts a new one.
  EXPECT_EQ(s.listener.posts, 2);
}

// A change that asks for no regeneration, from the host or the editor, before the next table
// update: the regeneration that a harmonics value from the host or a preset load asked for stays.
TEST(ModulatorParameters, AChangeWithoutHarmonicsKeepsAPendingRegeneration) {
  struct Step {
    const char* what;
    std::function<void(BoundShape&)> run;
  };
  const Step requests[] = {
      {"the host moves Fullness",
       [](BoundShape& s) {
         // This parameter is gone when the step returns, so the pending request has to live in the
         // generator.
         YGeneratorHarmonicPercentParameter fullness;
         fullness.Bind(&s.generator, s.generator.EditedHarmonics.Fullness, s.generator.AppliedHarmonics.Fullness);
         fullness.ApplyNormalized(1.0);
       }},
      {"a preset loaded", [](BoundShape& s) { s.generator.OnPresetLoaded(); }},
  };
  const Step laters[] = {
      {"then the host moves the shape", [](BoundShape& s) { s.shape.ApplyNormalized(0.5); }},
      {"then the editor moves a step", [](BoundShape& s) { NotifyGenerator(&s.generator, false); }},
  };
  for (const Step& request : requests) {
    for (const Step& later : laters) {
      BoundShape s;
      s.generator.Mode = 1;
      // Set directly, because only one of the two requests moves Fullness itself.
      s.generator.AppliedHarmonics.Fullness = 1.0;
      request.run(s);
      later.run(s);
      EXPECT_TRUE(s.generator.HarmonicsDirty) << request.what << ", " << later.what;
      s.generator.UpdateTable();
      // The update in harmonic mode carries out the request and clears it.
      EXPECT_FALSE(s.generator.HarmonicsDirty);
      // Regenerated at full Fullness: harmonics far above the default 32-harmonic start have levels.
      EXPECT_GT(s.generator.AppliedHarmonics.Magnitudes[100], 0.0f) << request.what << ", " << later.what;
      GlobalEventQueue().ExecuteAll();
    }
  }
}

// The editor's preview and the storage step each regenerate the harmonics they render, whichever
// runs first: a host change regenerates the played ones and leaves the edited ones as they are, an
// editor change regenerates both.
TEST(ModulatorParameters, ThePreviewAndTheTableRegenerateTheirOwnHarmonics) {
  // The harmonics that the settings and the seed give, from a generator of its own.
  const auto reference = [](const YSignalGenerator& g, const YSignalGenerator::HarmonicSettings& settings) {
    YSignalGenerator fresh;
    fresh.Seed = g.Seed;
    // Regenerates a copy, so that computing the expectation does not change the settings under
    // test.
    YSignalGenerator::HarmonicSettings regenerated = settings;
    fresh.GenerateHarmonics(regenerated);
    return std::vector<float>(std::begin(regenerated.Magnitudes), std::end(regenerated.Magnitudes));
  };
  const auto magnitudes = [](const YSignalGenerator::HarmonicSettings& settings) {
    return std::vector<float>(std::begin(settings.Magnitudes), std::end(settings.Magnitudes));
  };
  for (const bool previewFirst : {true, false}) {
    BoundShape s;
    YSignalGenerator& g = s.generator;
    g.Mode = 1;
    std::vector<float> preview(YSignalGenerator::kLength);
    const auto render = [&] {
      if (previewFirst) g.RenderPreview(preview.data());
      // PrepareTable builds the table and TakePreparedTable puts it to use, so they run in this
      // order.
      g.PrepareTable();
      g.TakePreparedTable();
      if (!previewFirst) g.RenderPreview(preview.data());
    };
    YGeneratorHarmonicPercentParameter fullness;
    fullness.Bind(&g, g.EditedHarmonics.Fullness, g.AppliedHarmonics.Fullness);
    // Taken before the host change, as the reference for edited harmonics that must not move.
    const std::vector<float> edited = magnitudes(g.EditedHarmonics);
    fullness.ApplyNormalized(1.0);
    render();
    // Exact comparison works because the same settings and seed give the same harmonics.
    EXPECT_EQ(magnitudes(g.AppliedHarmonics), reference(g, g.AppliedHarmonics)) << "host, preview first " << previewFirst;
    EXPECT_EQ(magnitudes(g.EditedHarmonics), edited) << "host, preview first " << previewFirst;

    g.EditedHarmonics.Fullness = 0.25;
    ApplyGenerator(&g);
    // True asks for new harmonics, and both sides then have to regenerate, each from its own
    // settings.
    NotifyGenerator(&g, true);
    render();
    EXPECT_EQ(magnitudes(g.AppliedHarmonics), reference(g, g.AppliedHarmonics)) << "editor, preview first " << previewFirst;
    EXPECT_EQ(magnitudes(g.EditedHarmonics), reference(g, g.EditedHarmonics)) << "editor, preview first " << previewFirst;
    GlobalEventQueue().ExecuteAll();
  }
}

// A table update in shape mode drops a pending regeneration for the edited harmonics as well as
// for the applied ones: after a switch to harmonic mode the preview shows what is played.
TEST(ModulatorParameters, AShapeModeTableLeavesThePreviewAndTheTableAlike) {
  BoundShape s;
  YSignalGenerator& g = s.generator;
  // The request is made while the generator is still in shape mode, so the table step that follows
  // is the one to drop it.
  g.OnPresetLoaded();
  g.PrepareTable();
  g.TakePreparedTable();
  g.Mode = 1;
  g.ApplyEditedSettings();
  g.UpdateTable();
  std::vector<float> preview(YSignalGenerator::kLength);
  g.RenderPreview(preview.data());
  EXPECT_TRUE(std::equal(preview.begin(), preview.end(), g.GetTable()));
  GlobalEventQueue().ExecuteAll();
}

// A sync through either parameter copies all generator settings, including those that it is not
// bound to.
TEST(ModulatorParameters, ASyncMakesEveryEditedGeneratorSettingApplied) {
  for (int which = 0; which < 2; ++which) {
    BoundShape s;
    s.generator.Edited.Shape = 7.0;
    s.generator.Edited.Smoothness = 0.3;
    s.generator.Edited.EnvelopeDepth = 0.6;
    for (int k = 0; k < YSignalGenerator::kMaxHarmonics; ++k) {
      // Values that differ per harmonic reveal a copy that is too short or shifted.
      s.generator.EditedHarmonics.Magnitudes[k] = 1.0f / (k + 1);
      s.generator.EditedHarmonics.Phases[k] = 0.001f * k;
    }
    if (which == 0) {
      s.shape.SyncApplied();
    } else {
      s.morph.SyncApplied();
    }
    EXPECT_EQ(s.generator.Applied.Shape, 7.0) << which;
    EXPECT_EQ(s.generator.Applied.Smoothness, 0.3) << which;
    EXPECT_EQ(s.generator.Applied.EnvelopeDepth, 0.6) << which;
    EXPECT_TRUE(std::equal(std::begin(s.generator.AppliedHarmonics.Magnitudes),
                           std::end(s.generator.AppliedHarmonics.Magnitudes),
                           std::begin(s.generator.EditedHarmonics.Magnitudes)))
        << which;
    EXPECT_TRUE(std::equal(std::begin(s.generator.AppliedHarmonics.Phases), std::end(s.generator.AppliedHarmonics.Phases),
                           std::begin(s.generator.EditedHarmonics.Phases)))
        << which;
    double start, step;
    // After the sync the shape has no ramp left, even when the sync went through the other
    // parameter.
    EXPECT_FALSE(s.shape.GetRamp(1, start, step, 1.0));
  }
}

TEST(ModulatorParameters, TheShapeClampRoundsToItsStepThenLimits) {
  BoundShape s;
  s.shape.Value.Inc = 0.5;
  // With a step of 0.5, 2.74 is 5.48 steps and rounds to 5, giving 2.5, while 2.75 is 5.5 steps
  // and rounds up to 3.0. 15.4 rounds to 15.5 and only then is limited to 15.0, so the limit has
  // to come last.
  const std::pair<double, double> cases[] = {{2.74, 2.5}, {2.75, 3.0}, {-0.2, 0.0}, {15.4, 15.0}, {16.0, 15.0}};
  for (auto [typed, kept] : cases) {
    s.generator.Edited.Shape = typed;
    s.shape.Clamp();
    EXPECT_DOUBLE_EQ(s.generator.Edited.Shape, kept) << typed;
  }
  // 5.25 is no multiple of the step, yet its own name is shown: formatting a position does not
  // round as Clamp does.
  EXPECT_EQ(s.shape.GetTextForNormalized(5.25 / 15.0), YSignalGenerator::GetShapeName(5.25));
  EXPECT_NE(s.shape.GetTextForNormalized(5.25 / 15.0), YSignalGenerator::GetShapeName(5.0));
}

}  // namespace
