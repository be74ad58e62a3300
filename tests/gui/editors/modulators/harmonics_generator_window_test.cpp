#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/math/SharedRandomState.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YSwitcher.h"
#include "gui/editors/graph/MonoWave.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/modulators/GeneratorEditorFixture.h"
#include "gui/editors/modulators/GeneratorPresetsSupport.h"
#include "gui/editors/modulators/YGeneratorSubWindows.h"
#include "gui/editors/modulators/YHarmonicsGeneratorWindow.h"
#include "gui/editors/modulators/YLabelAxis.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "gui/windows/YInputEvent.h"
#include "modulation/generator/YSignalGenerator.h"
#include "plugin/parameters/YParameterBase.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetManagerServices.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/TemporaryFolder.h"
#include "values/EnumerationLists.h"
#include "values/YEnumValue.h"
#include "values/YNumericValue.h"

// The harmonics generator window: "Generator" makes it once, then hides and shows it; its knobs
// render the harmonics into the generator and tell the editor; the analyzer shows its parts as a
// sample or a stored analysis is there; presets bring their values into range and a stored file
// that is gone or no plain file keeps the stored harmonics; Cancel puts back what the window
// changed. The editor's "Random" button draws new generator settings.
namespace harmonics_generator_window_test {
namespace {

using Harmonics = YSignalGenerator::HarmonicSettings;

// The framework's shared random generator, written out: 48 bits, the draw is bits 16 to 47.
std::uint32_t NextDraw(std::uint64_t& state) {
  state = (state * 25214903917ull + 11ull) & ((1ull << 48) - 1);
  return static_cast<std::uint32_t>(state >> 16);
}

// The magnitudes and phases the generator's rule gives with harmonicity 0, slope 0, fullness 1,
// no post-processing and no sample: every harmonic above the first at a uniform level from the
// seed's own congruential source, the first at least `minimum`, all over the peak.
void NaiveHarmonics(std::int64_t seed, double minimum, std::vector<float>& magnitudes, std::vector<float>& phases) {
  const auto s = static_cast<std::uint64_t>(seed);
  std::uint64_t state = s * (s + 1u) * 0xABCDEF12u;
  const auto unit = [&] {
    state = state * 214013u + 2531011u;
    return state == ~std::uint64_t{0} ? 0.0 : static_cast<double>(state) / 18446744073709551616.0;
  };
  magnitudes.assign(256, 0.0f);
  phases.assign(256, 0.0f);
  magnitudes[0] = static_cast<float>(minimum + (1.0 - minimum) * unit());
  for (std::size_t i = 1; i < 256; ++i) {
    phases[i] = static_cast<float>(unit());
    magnitudes[i] = static_cast<float>(unit());
  }
  const float peak = *std::max_element(magnitudes.begin(), magnitudes.end());
  for (float& m : magnitudes) m /= peak;
}

// The state whose next draw is 0xFFFFFFFF.
std::uint64_t StateBeforeAllOnes() {
  constexpr std::uint64_t a = 25214903917ull;
  std::uint64_t inverse = a;
  for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;
  const std::uint64_t next = 0xFFFFFFFFull << 16;
  return ((next - 11ull) * inverse) & ((1ull << 48) - 1);
}

// One second of a tone of 441 Hz at 44.1 kHz, 100 samples a period: the fundamental and its third
// harmonic.
void FillTone(YSampleBuffer& buffer) {
  buffer.Allocate(1, 44100);
  buffer.SetSampleRate(44100.0);
  for (std::int32_t i = 0; i < 44100; ++i) {
    const double phase = 2.0 * std::numbers::pi * i / 100.0;
    buffer.GetChannel(0)[i] = static_cast<float>(0.6 * std::sin(phase) + 0.25 * std::sin(3.0 * phase));
  }
  buffer.SetName(YString::Literal("/nowhere/tone.wav"));
}

class HarmonicsGeneratorTest : public generator_editor_fixture::GeneratorEditorTest {
 protected:
  YSignalGenerator& Generator() { return editor->GetGenerator(); }
  void ClickGenerator() { ClickEdit(YGeneratorSubWindows::kHarmonicsGenerator); }
  YHarmonicsGeneratorWindow& Open() {
    if (SubWindows().GetHarmonicsGenerator() == nullptr) ClickGenerator();
    YHarmonicsGeneratorWindow& made = *SubWindows().GetHarmonicsGenerator();
    made.ReportError = [this](YControl*, const YString& message) { errors.push_back(Printable(message)); };
    made.LoadSample = [this](YControl*, YSampleBuffer& buffer) {
      ++dialogs;
      if (!loadTone) return false;
      FillTone(buffer);
      return true;
    };
    return made;
  }
  // The window in harmonic mode with the tone loaded and analysed.
  YHarmonicsGeneratorWindow& OpenAnalysed() {
    Generator().Mode = 1;
    YHarmonicsGeneratorWindow& made = Open();
    made.GetFileButton()->Click({1, 1});
    DrainGuiQueue();
    YControlEventArgs args;
    made.OnAnalyse(args);
    return made;
  }
  void Turn(YHarmonicsGeneratorWindow& made, const char* knob, double value) {
    YKnob& turned = *made.GetKnob(knob);
    dynamic_cast<YNumericValue<double>&>(*turned.GetValue()).Assign(value);
    ExecuteOnChange(turned);
  }
  void ExpectTableRendered() {
    std::vector<float> expected(YSignalGenerator::kLength);
    Generator().RenderPreview(expected.data());
    EXPECT_EQ(std::vector<float>(Generator().GetTable(), Generator().GetTable() + YSignalGenerator::kLength), expected);
  }

  std::vector<std::string> errors;
  std::int32_t dialogs = 0;
  bool loadTone = true;
};

TEST_F(HarmonicsGeneratorTest, GeneratorMakesTheWindowOnceThenHidesAndShowsIt) {
  YButton& button = *SubWindows().GetEditButton(YGeneratorSubWindows::kHarmonicsGenerator);
  EXPECT_EQ(Printable(button.GetCaptionRef()->GetText()), "Generator");
  EXPECT_EQ(SubWindows().GetHarmonicsGenerator(), nullptr) << "made on the first click";
  ClickGenerator();
  YHarmonicsGeneratorWindow* made = SubWindows().GetHarmonicsGenerator();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Printable(made->GetName()), "SignalGenerator_Harmonics_Generator");
  EXPECT_EQ(Printable(made->GetCaption().GetText()), "Harmonics generator");
  EXPECT_EQ(kinds.kinds.back(), "YOscillator_HarmonicGenerator");
  made->LayoutWindow();
  EXPECT_TRUE(made->IsVisibleInTree());
  ClickGenerator();
  EXPECT_EQ(SubWindows().GetHarmonicsGenerator(), made);
  EXPECT_FALSE(made->IsVisibleInTree()) << "the second click hides it";
  ClickGenerator();
  EXPECT_EQ(SubWindows().GetHarmonicsGenerator(), made) << "never made twice";
  EXPECT_TRUE(made->IsVisibleInTree());
  // Closed by its own close box, the next click shows it again.
  made->OnWindowClosed();
  ClickGenerator();
  EXPECT_EQ(SubWindows().GetHarmonicsGenerator(), made);
  EXPECT_TRUE(made->IsVisibleInTree());
  // The window goes with the editor.
  delete editor;
  editor = nullptr;
}

// Each knob: its caption, range, default and its value's text with the unit.
TEST_F(HarmonicsGeneratorTest, EveryKnobIsCaptionedAndShowsItsUnit) {
  YHarmonicsGeneratorWindow& made = Open();
  struct Row {
    const char* name;
    const char* caption;
    double min, max, defaultValue;
    const char* text;  // of the default
  };
  const Row rows[] = {
      {"Harmonicity", "Harmonicity", -1.0, 1.0, 0.5, "50.0%"},
      {"Slope", "Slope", -1.0, 1.0, -0.5, "-50.0%"},
      {"Fullness", "Fullness", 0.0, 1.0, 0.5, "50.0%"},
      {"FundamentalMinimum", "Fundamental", 0.0, 1.0, 0.75, "75.0%"},
      {"Sharpen", "Sharpen", -1.0, 1.0, 0.0, "0.00%"},
      {"Noise", "Noise", 0.0, 1.0, 0.0, "0.00%"},
      {"Clean", "Clean", 0.0, 1.0, 0.0, "0.00%"},
      {"Compress", "Compress", 0.0, 1.0, 0.0, "0.00%"},
      {"Harmonize", "Harmonize", 0.0, 1.0, 0.0, "0.00%"},
      {"SampleRatio", "Sample ratio", 0.0, 1.0, 1.0, "100.0%"},
      {"SampleAveraging", "Averaging", 1.0, 256.0, 1.0, "1.0x"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YKnob* knob = made.GetKnob(row.name);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(Printable(YCaption::GetText(knob->GetLabelCaption())), row.caption);
    auto& value = dynamic_cast<YNumericValue<double>&>(*knob->GetValue());
    EXPECT_EQ(value.Min, row.min);
    EXPECT_EQ(value.Max, row.max);
    EXPECT_EQ(value.Default, row.defaultValue);
    EXPECT_EQ(Printable(value.GetFormattedText()), row.text);
    EXPECT_FALSE(knob->GetHelpText().IsEmpty());
  }
  // The averaging knob's travel is the square root of the value's: 64 passes lie at sqrt(63 / 255).
  auto& averaging = dynamic_cast<YNumericValue<double>&>(*made.GetKnob("SampleAveraging")->GetValue());
  averaging.Assign(64.0);
  EXPECT_NEAR(averaging.GetNormalized(), std::sqrt(63.0 / 255.0), 1e-12);
  EXPECT_EQ(Printable(averaging.GetFormattedText()), "64.0x");
  EXPECT_EQ(Printable(made.GetDetectionMode()->GetValue()->GetFormattedText()), "Accurate by pitch");
  EXPECT_EQ(Printable(made.GetSeedButton()->GetCaptionRef()->GetText()), "Random seed");
  EXPECT_EQ(Printable(made.GetFileButton()->GetCaptionRef()->GetText()), "Load file");
  EXPECT_EQ(Printable(made.GetSampleGraph()->X.Format(*made.GetSampleGraph(), 0.25)), "25.0%");
  EXPECT_EQ(Printable(made.GetPositionMarker().ValueToText(0.4, *made.GetSampleGraph())), "40.0%");
}

// A knob's change renders the harmonics, applies them, renders the table and tells the editor
// once; the harmonics are those of a naive model of the generator's rule.
TEST_F(HarmonicsGeneratorTest, AKnobRendersTheHarmonicsOfTheNaiveModel) {
  YSignalGenerator& generator = Generator();
  generator.Mode = 1;
  generator.Seed = 12345;
  YHarmonicsGeneratorWindow& made = Open();
  Turn(made, "Harmonicity", 0.0);
  Turn(made, "Slope", 0.0);
  const std::int32_t before = changes.count;
  Turn(made, "Fullness", 1.0);
  EXPECT_EQ(changes.count, before + 1);
  std::vector<float> magnitudes, phases;
  NaiveHarmonics(12345, 0.75, magnitudes, phases);
  for (std::size_t i = 0; i < 256; ++i) {
    EXPECT_FLOAT_EQ(generator.EditedHarmonics.Magnitudes[i], magnitudes[i]) << i;
    EXPECT_FLOAT_EQ(generator.EditedHarmonics.Phases[i], phases[i]) << i;
    EXPECT_EQ(generator.AppliedHarmonics.Magnitudes[i], generator.EditedHarmonics.Magnitudes[i]) << i;
  }
  EXPECT_EQ(generator.AppliedHarmonics.Fullness, 1.0);
  ExpectTableRendered();
}

// "Random seed" takes the next draw of the shared generator; a draw of all ones is stored as 0.
TEST_F(HarmonicsGeneratorTest, RandomSeedTakesTheNextSharedDraw) {
  YSignalGenerator& generator = Generator();
  generator.Mode = 1;
  YHarmonicsGeneratorWindow& made = Open();
  Turn(made, "Harmonicity", 0.0);
  Turn(made, "Slope", 0.0);
  Turn(made, "Fullness", 1.0);
  const std::uint64_t allOnes = StateBeforeAllOnes();
  for (const std::uint64_t start : {std::uint64_t{1}, std::uint64_t{0x123456789ABCull}, allOnes}) {
    SCOPED_TRACE(start);
    SharedRandomState.store(start);
    std::uint64_t reference = start;
    const std::uint32_t draw = NextDraw(reference);
    const std::int32_t before = changes.count;
    made.GetSeedButton()->Click({1, 1});
    DrainGuiQueue();
    const std::int64_t expected = draw == 0xFFFFFFFFu ? 0 : draw;
    EXPECT_EQ(generator.Seed, expected);
    EXPECT_EQ(changes.count, before + 1);
    std::vector<float> magnitudes, phases;
    NaiveHarmonics(expected, 0.75, magnitudes, phases);
    EXPECT_FLOAT_EQ(generator.AppliedHarmonics.Magnitudes[7], magnitudes[7]);
    EXPECT_FLOAT_EQ(generator.AppliedHarmonics.Phases[200], phases[200]);
  }
  EXPECT_EQ(generator.Seed, 0) << "the last row drew all ones";
}

// Stored values outside the knobs' ranges are brought into them; what is no number keeps the value.
TEST_F(HarmonicsGeneratorTest, APresetsValuesAreBroughtIntoRange) {
  YSignalGenerator& generator = Generator();
  YHarmonicsGeneratorWindow& made = Open();
  struct Row {
    const char* key;
    double stored;
    double expected;
    double YSignalGenerator::*plain;
    double Harmonics::*harmonic;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Row rows[] = {
      {"Harmonicity", 5.0, 1.0, nullptr, &Harmonics::Harmonicity},
      {"Slope", -7.0, -1.0, nullptr, &Harmonics::Slope},
      {"Slope", nan, -0.5, nullptr, &Harmonics::Slope},
      {"Fullness", 2.0, 1.0, nullptr, &Harmonics::Fullness},
      {"FundamentalMinimum", -1.0, 0.0, nullptr, &Harmonics::FundamentalMinimum},
      {"SampleRatio", 9.0, 1.0, nullptr, &Harmonics::SampleRatio},
      {"PostProcess.Sharpen", -5.0, -1.0, nullptr, &Harmonics::Sharpen},
      {"PostProcess.Noise", 3.0, 1.0, nullptr, &Harmonics::Noise},
      {"PostProcess.Harmonize", -2.0, 0.0, nullptr, &Harmonics::Harmonize},
      {"SampleAveraging", 1e9, 256.0, &YSignalGenerator::SampleAveraging, nullptr},
      {"SampleAveraging", 0.0, 1.0, &YSignalGenerator::SampleAveraging, nullptr},
      {"SamplePosition", 3.0, 1.0, &YSignalGenerator::SamplePosition, nullptr},
      {"SamplePosition", -0.5, 0.0, &YSignalGenerator::SamplePosition, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.stored));
    generator.EditedHarmonics = Harmonics{};
    generator.SampleAveraging = 1.0;
    generator.SamplePosition = 0.2;
    YXMLItem preset(YString("Preset"));
    YVariant number;
    number.SetDouble(row.stored);
    preset.SetAttribute(YString::Literal(row.key), number);
    EXPECT_TRUE(made.RestorePreset(preset));
    const double edited = row.plain != nullptr ? generator.*row.plain : generator.EditedHarmonics.*row.harmonic;
    EXPECT_EQ(edited, row.expected);
    if (row.harmonic != nullptr) {
      EXPECT_EQ(generator.AppliedHarmonics.*row.harmonic, row.expected);
    }
    for (float m : generator.AppliedHarmonics.Magnitudes) ASSERT_TRUE(std::isfinite(m));
  }
  // A detection mode by an unknown name, and ones stored as numbers outside 0 to 2.
  YXMLItem preset(YString("Preset"));
  YVariant name;
  name.SetString(YString("Sideways"));
  preset.SetAttribute(YString::Literal("DetectionMode"), name);
  generator.DetectionMode = 0;
  made.RestorePreset(preset);
  EXPECT_EQ(generator.DetectionMode, 2);
  for (const auto& [stored, expected] : {std::pair{7, 2}, std::pair{-3, 0}}) {
    generator.DetectionMode = stored;
    made.Actualise();
    EXPECT_EQ(generator.DetectionMode, expected) << stored;
  }
  EXPECT_TRUE(errors.empty());
}

// A host's change of a harmonics setting reaches the open window through the generator's refresh
// event: the knob shows it, brought into the knob's range.
TEST_F(HarmonicsGeneratorTest, AHostChangeShowsInTheOpenWindow) {
  YSignalGenerator& generator = Generator();
  YHarmonicsGeneratorWindow& made = Open();
  const std::pair<double, const char*> rows[] = {{0.3, "30.0%"}, {3.0, "100.0%"}, {-2.0, "0.00%"}};
  for (const auto& [hosted, shown] : rows) {
    generator.EditedHarmonics.Fullness = hosted;
    YParameterRecord record;
    generator.RefreshEvents[YSignalGenerator::HarmonicsSettings].ExecuteImmediately(record);
    EXPECT_EQ(Printable(made.GetKnob("Fullness")->GetValue()->GetFormattedText()), shown) << hosted;
    EXPECT_EQ(generator.EditedHarmonics.Fullness, std::clamp(hosted, 0.0, 1.0));
  }
}

// The detection mode's names, read in any letter case, and its positions.
TEST_F(HarmonicsGeneratorTest, TheDetectionModeReadsNamesAndPositions) {
  std::int32_t mode = 0;
  YEnumValue value(EnumerationLists::HarmonicDetectionMode, mode);
  EXPECT_EQ(value.Default, 2);
  const std::pair<const char*, std::int32_t> names[] = {
      {"quick", 0}, {"QUICK", 0}, {"Accurate by detection", 1}, {"accurate by pitch", 2}, {"Sideways", 2}, {"", 2}};
  for (const auto& [text, index] : names) {
    mode = 0;
    value.SetText(YString::FromLatin1(text));
    EXPECT_EQ(mode, index) << text;
  }
  const std::pair<double, std::int32_t> positions[] = {{0.0, 0}, {0.5, 1}, {1.0, 2}, {0.2, 0}, {0.8, 2}};
  for (const auto& [x, index] : positions) {
    value.SetNormalized(x);
    EXPECT_EQ(mode, index) << x;
    EXPECT_EQ(value.GetNormalized(), index * 0.5) << x;
  }
  EXPECT_EQ(Printable(value.GetTextForNormalized(0.5)), "Accurate by detection");
}

// Without a sample and an analysis only "Load file" shows; with a stored analysis the ratio too;
// after a load everything, the log keeping the last analysis's text until the next one. A
// cancelled dialog changes nothing; an empty sample is refused with the old one kept.
TEST_F(HarmonicsGeneratorTest, TheAnalyzerShowsItsPartsAsASampleOrAnAnalysisIsThere) {
  YSignalGenerator& generator = Generator();
  YHarmonicsGeneratorWindow& made = Open();
  const auto shown = [&] {
    std::vector<bool> states;
    for (const YControl* part :
         std::initializer_list<const YControl*>{made.GetFileButton(), made.GetKnob("SampleRatio"),
                                                made.GetKnob("SampleAveraging"), made.GetDetectionMode(),
                                                made.GetSampleGraph(), made.GetPeriodGraph(), made.GetLog()})
      states.push_back(part->HasFlag(flags::kVisible));
    return states;
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false, false, false}));
  generator.SampleAvailable = true;
  made.RefreshAnalyzer();
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false, false, false}));

  loadTone = false;
  const std::int32_t before = changes.count;
  made.GetFileButton()->Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(changes.count, before) << "cancelled";
  EXPECT_TRUE(generator.SampleFilePath.IsEmpty());

  generator.AnalysisMessage = YString::Literal("Earlier analysis");
  loadTone = true;
  made.GetFileButton()->Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(shown(), (std::vector<bool>(7, true)));
  EXPECT_EQ(Printable(generator.SampleFilePath), "/nowhere/tone.wav");
  EXPECT_EQ(generator.AnalysisSample.GetLength(), 44100);
  EXPECT_EQ(Printable(made.GetLog()->GetText()), "Earlier analysis") << "no analysis runs on a load";
  EXPECT_EQ(changes.count, before + 1);
  EXPECT_NE(made.GetSampleImage().Sample, nullptr);
  EXPECT_NE(made.GetSampleImage().Sample.get(), &generator.AnalysisSample) << "the pictures render from a copy";

  made.LoadSample = [](YControl*, YSampleBuffer& buffer) {
    buffer.Allocate(0, 64);
    return true;
  };
  made.GetFileButton()->Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(errors, std::vector<std::string>{"The specified sample is empty."});
  EXPECT_EQ(generator.AnalysisSample.GetLength(), 44100) << "the old sample kept";
  EXPECT_EQ(Printable(generator.SampleFilePath), "/nowhere/tone.wav");
}

// Both graphs and their pictures share one level range, with room over the full-scale period.
TEST_F(HarmonicsGeneratorTest, TheGraphsShowTheWholePeriodInsideTheirRange) {
  YHarmonicsGeneratorWindow& made = OpenAnalysed();
  const YSampleBuffer& period = *made.GetPeriodImage().Sample;
  float peak = 0.0f;
  for (std::int32_t i = 0; i < period.GetLength(); ++i) peak = std::max(peak, std::fabs(period.GetChannel(0)[i]));
  EXPECT_FLOAT_EQ(peak, 1.0f) << "the period is normalised";
  const std::pair<const YGraphEditor*, const YSampleWaveformElement*> graphs[] = {
      {made.GetSampleGraph(), &made.GetSampleImage()}, {made.GetPeriodGraph(), &made.GetPeriodImage()}};
  for (const auto& [graph, image] : graphs) {
    EXPECT_EQ(image->AmplitudeMode, 0);
    EXPECT_EQ(graph->Y.Range.maximum, image->AmplitudeRange);
    EXPECT_EQ(graph->Y.Range.minimum, -image->AmplitudeRange);
    EXPECT_GE(image->AmplitudeRange, 1.1 * peak);
  }
}

// Each change of the position mark runs one analysis, which ends in one change of the editor.
TEST_F(HarmonicsGeneratorTest, MovingThePositionAnalysesOncePerChange) {
  YSignalGenerator& generator = Generator();
  generator.Mode = 1;
  YHarmonicsGeneratorWindow& made = Open();
  made.GetFileButton()->Click({1, 1});
  DrainGuiQueue();
  const std::int32_t before = changes.count;
  for (const double position : {0.1, 0.5}) {
    generator.SamplePosition = position;
    YValueMarkerChange change;
    change.marker = &made.GetPositionMarker();
    made.GetPositionMarker().Changed.ExecuteImmediately(change);
  }
  EXPECT_EQ(changes.count, before + 2);
  EXPECT_TRUE(generator.SampleAvailable);
  const std::string log = Printable(made.GetLog()->GetText());
  EXPECT_EQ(log.rfind("Sample was analyzed successfully.", 0), 0u) << log;
  EXPECT_NE(log.find("Detected pitch 441.0000 Hz"), std::string::npos) << log;
  EXPECT_EQ(made.GetPeriodImage().Sample->GetLength(), YSignalGenerator::kLength);
  // The analysis finds the fundamental and the third harmonic (levels 0.6 and 0.25: magnitudes as
  // square roots of the levels, over the peak), and with the ratio at 100% the harmonics are those.
  EXPECT_FLOAT_EQ(generator.AppliedHarmonics.Magnitudes[0], 1.0f);
  EXPECT_LT(generator.AppliedHarmonics.Magnitudes[1], 0.05f);
  EXPECT_NEAR(generator.AppliedHarmonics.Magnitudes[2], std::sqrt(0.25 / 0.6), 0.03);
  EXPECT_LT(generator.AppliedHarmonics.Magnitudes[3], 0.05f);
  EXPECT_EQ(generator.Count, 256);
  ExpectTableRendered();
}

// A preset whose file is missing, is a pipe or a folder loads nothing, raises nothing and keeps
// the analysis it stores; one whose file is there loads it.
TEST_F(HarmonicsGeneratorTest, AStoredFileThatIsNoPlainFileKeepsTheStoredHarmonics) {
  YSignalGenerator& generator = Generator();
  generator.Mode = 1;
  YHarmonicsGeneratorWindow& made = Open();
  TemporaryFolder folder;
  ASSERT_EQ(mkfifo(folder.Native("pipe.wav").c_str(), 0600), 0);
  folder.MakeFolder("folder.wav");
  std::vector<std::int16_t> tone(20000);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(20000 * std::sin(i * 0.0628));
  folder.Write("tone.wav", MonoWave(tone, 44100));

  generator.SampleAvailable = true;
  for (std::int32_t i = 0; i < 256; ++i) generator.SampleMagnitudes[i] = i == 2 ? 1.0f : 0.0f;
  generator.EditedHarmonics.SampleRatio = 1.0;
  YXMLItem stored(YString("Preset"));
  generator.StoreHarmonicGenerator(YStoreContext{YStoreContext::kSaving, &stored});
  std::fill(std::begin(generator.SampleMagnitudes), std::end(generator.SampleMagnitudes), 0.0f);
  struct Row {
    std::string file;
    std::int32_t frames;
  };
  for (const Row& row : {Row{"missing.wav", 0}, Row{"pipe.wav", 0}, Row{"folder.wav", 0}, Row{"tone.wav", 20000}}) {
    SCOPED_TRACE(row.file);
    YVariant path;
    path.SetString(folder.Path(row.file));
    stored.SetAttribute(YString::Literal("SampleFilePath"), path);
    EXPECT_TRUE(made.RestorePreset(stored));
    EXPECT_EQ(generator.AnalysisSample.GetLength(), row.frames);
    EXPECT_EQ(generator.SampleMagnitudes[2], 1.0f);
    EXPECT_EQ(generator.AppliedHarmonics.Magnitudes[2], 1.0f) << "the stored analysis plays";
    EXPECT_EQ(generator.AppliedHarmonics.Magnitudes[1], 0.0f);
    EXPECT_EQ(made.GetSampleGraph()->HasFlag(flags::kVisible), row.frames > 0);
    EXPECT_TRUE(made.GetKnob("SampleRatio")->HasFlag(flags::kVisible));
  }
  EXPECT_TRUE(errors.empty());
}

// Cancel puts back the settings, the analysis and the harmonics the window found when shown.
TEST_F(HarmonicsGeneratorTest, CancelPutsBackWhatTheWindowChanged) {
  YSignalGenerator& generator = Generator();
  generator.Mode = 1;
  YHarmonicsGeneratorWindow& made = Open();
  made.GetFileButton()->Click({1, 1});
  DrainGuiQueue();
  // Shown again: what Cancel goes back to.
  ClickGenerator();
  ClickGenerator();
  ASSERT_TRUE(made.IsVisibleInTree());
  const Harmonics before = generator.EditedHarmonics;
  const std::int64_t seed = generator.Seed;
  const YString log = made.GetLog()->GetText();
  Turn(made, "Fullness", 0.9);
  Turn(made, "Noise", 0.3);
  made.GetSeedButton()->Click({1, 1});
  DrainGuiQueue();
  generator.SamplePosition = 0.5;
  generator.SampleAveraging = 4.0;
  generator.DetectionMode = 0;
  YControlEventArgs args;
  made.OnAnalyse(args);
  ASSERT_TRUE(generator.SampleAvailable);
  ASSERT_GT(generator.AnalysisResultSample.GetLength(), 0);
  ASSERT_EQ(generator.Count, 256) << "an analysis sets the count";
  const std::int32_t changed = changes.count;
  made.GetCancelButton()->Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(generator.EditedHarmonics.Fullness, before.Fullness);
  EXPECT_EQ(generator.EditedHarmonics.Noise, 0.0);
  EXPECT_EQ(generator.Seed, seed);
  EXPECT_EQ(generator.Count, 32);
  EXPECT_EQ(Panels().GetHarmonicAxis().GetCount(), 33) << "the panel's axis follows";
  EXPECT_EQ(generator.SamplePosition, 0.2);
  EXPECT_EQ(generator.SampleAveraging, 1.0);
  EXPECT_EQ(generator.DetectionMode, 2);
  EXPECT_FALSE(generator.SampleAvailable);
  EXPECT_EQ(std::vector<float>(std::begin(generator.SampleMagnitudes), std::end(generator.SampleMagnitudes)),
            std::vector<float>(YSignalGenerator::kMaxHarmonics, 0.0f));
  EXPECT_EQ(generator.AnalysisResultSample.GetLength(), 0) << "no period was analysed before";
  EXPECT_EQ(made.GetLog()->GetText(), log);
  EXPECT_EQ(std::vector<float>(std::begin(generator.AppliedHarmonics.Magnitudes),
                               std::end(generator.AppliedHarmonics.Magnitudes)),
            std::vector<float>(std::begin(before.Magnitudes), std::end(before.Magnitudes)));
  EXPECT_EQ(Printable(made.GetKnob("Fullness")->GetValue()->GetFormattedText()), "50.0%");
  EXPECT_GT(changes.count, changed) << "the host hears the settings put back";
  ExpectTableRendered();
}

// The editor's "Random": new settings and a new seed; with Ctrl steps of at most 0.1 and the seed
// kept. Each ends in one change of the editor, and an open window shows the new values.
TEST_F(HarmonicsGeneratorTest, RandomDrawsNewSettingsAndCtrlOnlyMovesThem) {
  YSignalGenerator& generator = Generator();
  generator.Mode = 1;
  Panels().UpdateModeControls();
  YHarmonicsGeneratorWindow& made = Open();
  YButton& random = *Panels().GetRandomButton();
  SharedRandomState.store(99);
  std::uint64_t reference = 99;
  for (int i = 0; i < 4; ++i) NextDraw(reference);
  const std::uint32_t seed = NextDraw(reference);
  std::int32_t before = changes.count;
  random.Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(generator.Seed, seed == 0xFFFFFFFFu ? 0 : static_cast<std::int64_t>(seed)) << "the fifth draw";
  EXPECT_EQ(changes.count, before + 1);
  EXPECT_EQ(generator.AppliedHarmonics.Harmonicity, generator.EditedHarmonics.Harmonicity);
  const double shownHarmonicity = dynamic_cast<YNumericValue<double>&>(*made.GetKnob("Harmonicity")->GetValue()).Get();
  EXPECT_EQ(shownHarmonicity, generator.EditedHarmonics.Harmonicity);
  ExpectTableRendered();

  const Harmonics last = generator.EditedHarmonics;
  const std::int64_t lastSeed = generator.Seed;
  before = changes.count;
  backend->SetModifiers(YInputEvent::kControl);
  random.Click({1, 1});
  DrainGuiQueue();
  backend->SetModifiers(0);
  EXPECT_EQ(generator.Seed, lastSeed);
  EXPECT_EQ(changes.count, before + 1);
  const Harmonics& now = generator.EditedHarmonics;
  for (const auto setting : {&Harmonics::Harmonicity, &Harmonics::Slope, &Harmonics::Fullness,
                             &Harmonics::FundamentalMinimum, &Harmonics::Sharpen, &Harmonics::Noise, &Harmonics::Clean,
                             &Harmonics::Compress, &Harmonics::Harmonize, &Harmonics::SampleRatio})
    EXPECT_LE(std::fabs(now.*setting - last.*setting), 0.1 + 1e-12);
  ExpectTableRendered();
}

// The window's presets served by the preset manager, in the test's data folder.
class HarmonicsGeneratorPresetsTest : public HarmonicsGeneratorTest {
 protected:
  void SetUp() override {
    dataFolder.MakeFolder("Tessvane");
    HarmonicsGeneratorTest::SetUp();
  }
  void InstallPresetsBarService() override { services = std::make_unique<YPresetManagerServices>(); }
  void TearDown() override {
    HarmonicsGeneratorTest::TearDown();
    services.reset();
  }
  std::unique_ptr<YPresetManagerServices> services;
};

// The randomizer's post-processing: a random preset from a folder that allows it (as folders do
// unless they say otherwise) becomes fresh settings with a new seed; from a folder that forbids it
// the presets' values stay.
TEST_F(HarmonicsGeneratorPresetsTest, ARandomPresetIsPostProcessedWhereItsFolderAllowsIt) {
  YSignalGenerator& generator = Generator();
  generator.Mode = 1;
  Panels().UpdateModeControls();
  YHarmonicsGeneratorWindow& made = Open();
  YPresetManager& manager = YControlPresets::Of(made)->GetManager();
  EXPECT_EQ(Printable(manager.GetKind()), "YOscillator_HarmonicGenerator");
  const double harmonicities[3] = {0.125, 0.25, 0.375};
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "allowed" : "forbidden");
    YXMLItem& collection = manager.GetCollection();
    collection.RemoveSubItems();
    YXMLItem* group = generator_presets_support::AddRandomizerFolder(collection).AddSubItem(YString("Directory"));
    if (!allowed) {
      YVariant no;
      no.SetInt32(0);
      group->SetAttribute(YHashedName("AllowPostProcessing"), no);
    }
    for (const double harmonicity : harmonicities) {
      YSignalGenerator source;
      source.EditedHarmonics.Harmonicity = harmonicity;
      source.Seed = 7;
      source.StoreHarmonicGenerator(YStoreContext{YStoreContext::kSaving, group->AddSubItem(YString("preset"))});
    }
    ASSERT_TRUE(manager.SavePresets());
    generator.Seed = 7;
    SharedRandomState = 31;
    ASSERT_TRUE(manager.RunRandomizer());
    const double harmonicity = generator.EditedHarmonics.Harmonicity;
    const bool fromPresets = std::find(std::begin(harmonicities), std::end(harmonicities), harmonicity) !=
                             std::end(harmonicities);
    EXPECT_EQ(fromPresets, !allowed) << harmonicity;
    EXPECT_EQ(generator.Seed != 7, allowed) << "a new seed";
    const double shown = dynamic_cast<YNumericValue<double>&>(*made.GetKnob("Harmonicity")->GetValue()).Get();
    EXPECT_EQ(shown, harmonicity);
    EXPECT_EQ(generator.AppliedHarmonics.Harmonicity, harmonicity) << "heard";
  }
}

}  // namespace
}  // namespace harmonics_generator_window_test

#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/editors/BuiltInStyleGolden.h"
#include "tests/support/GoldenImages.h"

namespace harmonics_generator_window_test {
namespace {

// The window as users see it, in the built-in style with DejaVu Sans.
using HarmonicsGeneratorGolden = BuiltInStyleGolden<HarmonicsGeneratorTest>;

// A tone loaded and analysed: every part of the analyzer shows, the mark at 20%.
TEST_F(HarmonicsGeneratorGolden, TheWindowWithAnAnalysedTone) {
  // An editor in a window of the golden style, which the window takes over.
  delete editor;
  MakeEditor();
  Generator().Seed = 7;
  YHarmonicsGeneratorWindow& made = OpenAnalysed();
  made.ComputeMinimalSizes();
  made.LayoutWindow();
  made.ShowWindow();
  // The pictures' first renders are handed over before the one compared.
  YBitmap first;
  ASSERT_TRUE(system->TakeScreenshot(made, first));
  made.GetSampleImage().WaitForRender();
  made.GetPeriodImage().WaitForRender();
  DrainGuiQueue();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(made, shot));
  GoldenImages::ExpectMatchesGolden(shot, "signal_generator_harmonics_generator");
}

// The log shows every row its text wraps to, whatever the length: the window grows for a long
// one and gives the room back for a short one.
TEST_F(HarmonicsGeneratorGolden, TheLogShowsEveryRowOfItsText) {
  // An editor in a window of the golden style: its font measures the rows.
  delete editor;
  MakeEditor();
  YSignalGenerator& generator = Generator();
  YHarmonicsGeneratorWindow& made = OpenAnalysed();
  made.ComputeMinimalSizes();
  made.LayoutWindow();
  YString longer = generator.AnalysisMessage;
  for (int i = 0; i < 3; ++i) longer.Append(YString::Literal(", and the same once more at another length"));
  const YString texts[] = {generator.AnalysisMessage, longer, YString::Literal("Unable to detect the sample pitch.")};
  for (const YString& text : texts) {
    generator.AnalysisMessage = text;
    made.UpdateHarmonics();
    const YEdit& log = *made.GetLog();
    const auto rows = static_cast<std::int32_t>(log.GetLines().size());
    EXPECT_EQ(log.GetFirstVisibleLine(), 0) << Printable(text);
    EXPECT_GE(log.GetLinesPerPage(), rows) << Printable(text);
    EXPECT_EQ(log.GetLineCount(), std::max(2, rows)) << Printable(text);
    ASSERT_FALSE(log.GetLines().empty());
    const YEdit::Line& last = log.GetLines().back();
    EXPECT_EQ(last.start + last.length, text.GetLength()) << "the rows hold the whole text";
  }
}

}  // namespace
}  // namespace harmonics_generator_window_test
