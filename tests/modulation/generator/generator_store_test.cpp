/*
 * Saves generators to XML trees and loads them back, checking what is written, what is left out
 * and how odd input is read. Builder functions set up a generator, Save and Load pass it through
 * Store, and trees are compared as text. Loading also copies the edited settings to the applied
 * ones and renders the table. Two pieces of state outlive a generator: the installed sample codec,
 * which chooses between the encoded and the raw sample form, and the static ShowHighlightPosition,
 * which a load sets, so tests that change it put it back to true.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "modulation/generator/GeneratorStoreFixtures.h"
#include "support/ExpectException.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace generator_store_test {

namespace {

constexpr int N = 8192;

// Three cycles of a sine at peak 0.9, inside the range a save keeps unclipped, so the samples can
// be compared exactly after a load. The depth of 0.4 is checked again in the round trip.
void FillSample(YSignalGenerator& g) {
  g.Custom.SamplePresent = true;
  for (int i = 0; i < N; ++i) g.Custom.Sample[i] = static_cast<float>(std::sin(2 * M_PI * 3 * i / N) * 0.9);
  g.Edited.Depth = 0.4;
}

// A value equal to its default may be left out of the tree, so each setting that is to appear
// there needs another value. A setting added to the store should be changed here too, or the round
// trip and the failed-load test do not cover it.
void ShapeWithEverything(YSignalGenerator& g) {
  g.Normalize = false;
  g.Invert = true;
  g.InterpolateShapeChanges = false;
  g.Interpolate10 = false;
  g.Assignable = false;
  g.Edited.Shape = 7.25;
  g.Edited.Smoothness = 0.3;
  g.Edited.EnvelopeDepth = 0.5;
  g.Custom.Envelope.GetPoint(1).Y = 0.5;
  g.Custom.StepItemCount = 12;
  g.Edited.StepDepth = 0.6;
  g.Edited.StepValues[2] = 0.25;
  g.Edited.StepValues[3] = 1.0;
  g.Custom.StepTypes[4] = 17;
  g.Custom.StepBaseLowest = false;
  g.Custom.StepQuantization = 4;
  g.Edited.Phase = 0.1;
  g.Edited.Skew = -0.3;
  g.Edited.FullSkew = 0.2;
  g.Edited.Halve = 0.05;
  g.Edited.PostEnable = true;
  g.Edited.PostWrap = true;
  g.Edited.PostScale = 1.5;
  g.Edited.PostAdd = -0.1;
  for (int h = 0; h < 7; ++h) {
    g.Edited.HarmonicAmounts[h] = 0.1 * (h + 1);
    g.Edited.HarmonicPhases[h] = 0.05 * h;
  }
  g.Custom.Fundamental = 0.7;
  g.Custom.TransformEnable = true;
  g.Custom.Transform.AddPoint(0.5, 0.7);
  g.Custom.Transform.SortPoints();
  g.Custom.AmplitudeTransformEnable = true;
  g.Custom.AmplitudeTransform.GetPoint(1).Y = 0.8;
  FillSample(g);
}

void HarmonicWithSample(YSignalGenerator& g) {
  g.Mode = 1;
  g.Count = 48;
  for (int i = 0; i < 256; ++i) {
    g.EditedHarmonics.Magnitudes[i] = 1.0f / (i + 1);
    g.EditedHarmonics.Phases[i] = 0.01f * (i % 100);
    g.SampleMagnitudes[i] = 0.5f / (i + 1);
    g.SamplePhases[i] = 0.003f * i;
  }
  g.EditedHarmonics.Harmonicity = -0.2;
  g.EditedHarmonics.Sharpen = 0.3;
  g.EditedHarmonics.Noise = 0.1;
  g.EditedHarmonics.Clean = 0.2;
  g.EditedHarmonics.Compress = 0.4;
  g.EditedHarmonics.Harmonize = 0.5;
  g.SampleAvailable = true;
  g.SampleAveraging = 2.5;
  g.SamplePosition = 0.6;
  g.DetectionMode = 0;
  g.SampleFilePath = YString("/samples/cello.wav");
}

struct RoundTrip {
  const char* name;
  std::function<void(YSignalGenerator&)> build;
};

const RoundTrip kRoundTrips[] = {
    {"defaults", [](YSignalGenerator&) {}},
    {"shape with everything", ShapeWithEverything},
    {"steps only", [](YSignalGenerator& g) {
       g.Custom.StepItemCount = 3;
       g.Edited.StepDepth = 1.0;
       // Index 1 gets 0 where the reset pattern has -1, so the steps cannot be stored as the
       // marker.
       g.Edited.StepValues[1] = 0.0;
     }},
    {"harmonics with a sample", HarmonicWithSample},
    {"harmonic defaults", [](YSignalGenerator& g) { g.Mode = 1; }},
};

void ExpectSameGenerators(YSignalGenerator& a, YSignalGenerator& b) {
  EXPECT_EQ(a.Mode, b.Mode);
  // The table is readable from index -1 to N + 1, so the range compared covers one value before
  // the period and two after it, N + 3 in all.
  EXPECT_TRUE(std::equal(a.GetTable() - 1, a.GetTable() + N + 2, b.GetTable() - 1));
  EXPECT_TRUE(std::equal(a.Custom.Sample, a.Custom.Sample + N, b.Custom.Sample));
  EXPECT_TRUE(std::equal(a.AppliedHarmonics.Magnitudes, a.AppliedHarmonics.Magnitudes + a.Count,
                         b.AppliedHarmonics.Magnitudes));
  EXPECT_EQ(a.Applied.Depth, b.Applied.Depth);
  EXPECT_EQ(a.Applied.Shape, b.Applied.Shape);
}

class GeneratorRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(GeneratorRoundTrip, SaveLoadSaveGivesTheSameTreeAndTable) {
  for (bool encoder : {false, true}) {
    SCOPED_TRACE(encoder ? "fake encoder" : "raw form");
    FakeSampleCodec fake;
    // A null codec selects the raw form. The codec object is declared first and so is destroyed
    // last, after the guard has put the previous codec back.
    InstalledCodec installed(encoder ? &fake : nullptr);
    YSignalGenerator original;
    GetParam().build(original);
    original.ApplyEditedSettings();
    original.UpdateTable();
    YXMLItem first("Signal");
    Save(original, first);
    YSignalGenerator loaded;
    Load(loaded, first);
    YXMLItem second("Signal");
    Save(loaded, second);
    EXPECT_EQ(TreeText(first), TreeText(second));
    // After a load the applied settings are the edited ones and the table is rendered from them.
    YSignalGenerator reloaded;
    Load(reloaded, second);
    ExpectSameGenerators(loaded, reloaded);
    if (original.Custom.SamplePresent) {
      EXPECT_TRUE(std::equal(original.Custom.Sample, original.Custom.Sample + N, loaded.Custom.Sample));
      EXPECT_EQ(loaded.Applied.Depth, 0.4);
    }
  }
  YSignalGenerator::ShowHighlightPosition = true;
}

// GoogleTest accepts letters, digits and underscores in such names, so the spaces of the row names
// are replaced.
INSTANTIATE_TEST_SUITE_P(Generators, GeneratorRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(GeneratorStore, AFreshGeneratorWritesOnlyWhatDiffers) {
  YSignalGenerator shape;
  YXMLItem tree("Signal");
  Save(shape, tree);
  EXPECT_EQ(TreeText(tree), "Signal{STEPPRESET=0}");

  YSignalGenerator harmonic;
  harmonic.Mode = 1;
  harmonic.Seed = 99;
  YXMLItem harmonicTree("Signal");
  Save(harmonic, harmonicTree);
  ASSERT_EQ(harmonicTree.GetSubItemCount(), 1);
  YXMLItem& h = *harmonicTree.GetFirstSubItem();
  EXPECT_EQ(TreeText(harmonicTree).substr(0, 27), "Signal{Mode=Harmonics}(Harm");
  // Apart from the seed, these are written even at their defaults, while the post-processing
  // settings, the averaging and the detection mode are missing here because they have not been
  // changed.
  EXPECT_EQ(AttributeNames(h), (std::vector<std::string>{"Count", "Harmonicity", "Slope", "Fullness",
                                                          "FundamentalMinimum", "SampleRatio", "Seed",
                                                          "SamplePosition", "SampleFilePath"}));
  EXPECT_EQ(h.GetRequiredAttribute(YString("Count")).AsInt32(), 32);
  EXPECT_EQ(h.GetRequiredAttribute(YString("Seed")).AsInt64(), 99);
  EXPECT_EQ(Printable(h.GetRequiredAttribute(YString("SampleFilePath")).AsString()), "");
  EXPECT_EQ(ChildNames(h), (std::vector<std::string>{"Magnitudes", "Phases"}));
  for (const char* list : {"Magnitudes", "Phases"}) {
    const YXMLItem* item = h.FindSubItem(YString::Literal(list));
    EXPECT_TRUE(item->GetValue().IsCompressed());
    float values[33];
    std::fill(values, values + 33, -1.0f);
    // There is room for 33 floats but 128 bytes come back, 32 * 4: the list holds exactly Count
    // values. The fill of -1 keeps an unwritten entry from passing as a stored zero.
    EXPECT_EQ(item->ReadValueBuffer(values, 33 * 4, true, 1), 128);
    EXPECT_EQ(values[0], std::string(list) == "Magnitudes" ? 1.0f : 0.0f);
    EXPECT_TRUE(std::all_of(values + 1, values + 32, [](float v) { return v == 0.0f; }));
  }
}

TEST(GeneratorStore, StepsCollapseToTheMarkerAndKeepOnlyTheirCount) {
  YSignalGenerator g;
  g.Edited.StepValues[20] = 0.3;  // beyond the count of 8
  YXMLItem tree("Signal");
  Save(g, tree);
  // The value at index 20 breaks the reset pattern, so the marker is not used. Still only the 8
  // counted steps are written, and of those only the ones that differ from 1: the even items are 1
  // and stay out.
  EXPECT_EQ(TreeText(tree), "Signal(Step{Item1=-1;Item3=-1;Item5=-1;Item7=-1})");

  g.Edited.StepValues[20] = -1.0;
  g.Edited.StepValues[1] = 1.0;  // stored by its absence
  YXMLItem odd("Signal");
  Save(g, odd);
  EXPECT_EQ(TreeText(odd), "Signal(Step{Item3=-1;Item5=-1;Item7=-1})");
  YSignalGenerator loaded;
  Load(loaded, odd);
  // A missing item inside the count loads as 1, not as the reset value -1.
  EXPECT_EQ(loaded.Edited.StepValues[1], 1.0);
  EXPECT_EQ(loaded.Edited.StepValues[3], -1.0);
  EXPECT_EQ(loaded.Edited.StepValues[9], -1.0);  // beyond the count: the reset value

  const struct {
    const char* xml;
    double step0;
    double step1;
    std::int32_t count;
    std::int32_t type0;
  } rows[] = {
      {"<Signal STEPPRESET=\"5\"><Step Item0=\"0.3\" Item1=\"0.2\"/></Signal>", 1.0, -1.0, 8, 0},
      {"<Signal><Step Item0=\"0.3\"><Item1 value=\"0,5\"/></Step></Signal>", 0.3, 0.5, 8, 0},
      {"<Signal><Step StepItemCount=\"0\" Item0=\"x\" Types0=\"7abc\"/></Signal>", 0.0, -1.0, 1, 7},
      {"<Signal><Step StepItemCount=\"40\" Types0=\"-3\"><Types1 value=\"12\"/></Step></Signal>", 1.0, 1.0, 32, -3},
  };
  // In the first row STEPPRESET wins over the Step item, giving the reset pattern 1, -1. Numbers
  // may use a decimal comma, text that is no number reads as 0, and an integer is read up to its
  // first other character, so 7abc is 7. Counts are clamped to 1..32. With a count of 1, step 1
  // keeps -1; with 32 it is missing and reads 1.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.xml);
    YXMLItem stored;
    ReadTree(stored, row.xml);
    YSignalGenerator s;
    Load(s, stored);
    EXPECT_EQ(s.Edited.StepValues[0], row.step0);
    EXPECT_EQ(s.Edited.StepValues[1], row.step1);
    EXPECT_EQ(s.Custom.StepItemCount, row.count);
    EXPECT_EQ(s.Custom.StepTypes[0], row.type0);
    // Step types are not clamped on load, -3 stays -3, so rendering has to cope with it and still
    // give finite values.
    for (float v : std::vector<float>(s.GetTable(), s.GetTable() + N)) ASSERT_TRUE(std::isfinite(v));
  }
}

TEST(GeneratorStore, LoadingKeepsTheRulesOfEachKey) {
  const struct {
    const char* xml;
    std::function<void(const YSignalGenerator&)> check;
  } rows[] = {
      {"<Signal Mode=\"harmonics\"/>",
       [](const YSignalGenerator& g) {
         // Harmonic mode without a "Harmonics" item reads the older form without attributes.
         EXPECT_EQ(g.Mode, 1);
         EXPECT_EQ(g.Count, 32);
         // The default for this harmonic is 1. Reading the older form replaces it: an X value that
         // is missing gives 0.
         EXPECT_EQ(g.EditedHarmonics.Magnitudes[0], 0.0f);
       }},
      {"<Signal Mode=\"Sawtooth\" Smoothness=\"1.7\"/>",
       [](const YSignalGenerator& g) {
         EXPECT_EQ(g.Mode, 0);
         EXPECT_EQ(g.Edited.Smoothness, 1.0);
       }},
      {"<Signal Smoothness=\"-0.2\" ShowHighlightPosition=\"0\"/>",
       [](const YSignalGenerator& g) {
         EXPECT_EQ(g.Edited.Smoothness, 0.0);
         // The flag is static, so the next row, which has no such attribute, starts from false and
         // shows that a load then sets it to true. The order of these two rows matters.
         EXPECT_FALSE(YSignalGenerator::ShowHighlightPosition);
       }},
      {"<Signal/>", [](const YSignalGenerator&) { EXPECT_TRUE(YSignalGenerator::ShowHighlightPosition); }},
      {"<Signal><Operations><Transform><Point X=\"0.5\" Y=\"0.9\"/></Transform></Operations></Signal>",
       [](const YSignalGenerator& g) {
         // A disabled transform's item is not read.
         EXPECT_EQ(g.Custom.Transform.GetCount(), 2);
       }},
      {"<Signal Mode=\"Harmonics\"><Harmonics Count=\"8\" X0=\"0.5\" X7=\"0,25\" Y1=\"0.125\"><X2 value=\"0.75\"/>"
       "</Harmonics></Signal>",
       [](const YSignalGenerator& g) {
         // X entries are magnitudes and Y entries phases. Both attribute and child item forms are
         // read, here X7 as an attribute with a comma and X2 as an item; X1 is missing and gives
         // 0.
         EXPECT_EQ(g.Count, 8);
         EXPECT_EQ(g.EditedHarmonics.Magnitudes[0], 0.5f);
         EXPECT_EQ(g.EditedHarmonics.Magnitudes[1], 0.0f);
         EXPECT_EQ(g.EditedHarmonics.Magnitudes[2], 0.75f);
         EXPECT_EQ(g.EditedHarmonics.Magnitudes[7], 0.25f);
         EXPECT_EQ(g.EditedHarmonics.Phases[1], 0.125f);
         EXPECT_EQ(g.AppliedHarmonics.Magnitudes[7], 0.25f);
       }},
      {"<Signal Mode=\"Harmonics\"><Harmonics Count=\"300\" DetectionMode=\"quick\"/></Signal>",
       [](const YSignalGenerator& g) {
         // 300 is cut to the 256 entries of the arrays, since a larger count would run past them;
         // mode names are read without regard to case.
         EXPECT_EQ(g.Count, 256);
         EXPECT_EQ(g.DetectionMode, 0);
       }},
      {"<Signal Mode=\"Harmonics\"><Harmonics Count=\"-5\" DetectionMode=\"Slow\"><SampleMagnitudes value=\"$AAAA\"/>"
       "</Harmonics></Signal>",
       [](const YSignalGenerator& g) {
         EXPECT_EQ(g.Count, 0);
         EXPECT_EQ(g.DetectionMode, 2);
         EXPECT_FALSE(g.SampleAvailable);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.xml);
    YXMLItem stored;
    ReadTree(stored, row.xml);
    YSignalGenerator g;
    Load(g, stored);
    row.check(g);
    for (int i = -1; i < N + 2; ++i) ASSERT_TRUE(std::isfinite(g.GetTable()[i])) << i;
  }
  YSignalGenerator::ShowHighlightPosition = true;
}

// The harmonics generator's settings from a chunk or preset stand inside their knobs' ranges; one
// that is not a number gives its default (a load starts from the defaults).
TEST(GeneratorStore, LoadedHarmonicsGeneratorSettingsStayInTheirRanges) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const struct {
    const char* key;
    double stored;
    double YSignalGenerator::HarmonicSettings::*setting;
    double expected;
  } rows[] = {
      {"Harmonicity", 7.0, &YSignalGenerator::HarmonicSettings::Harmonicity, 1.0},
      {"Slope", -3.0, &YSignalGenerator::HarmonicSettings::Slope, -1.0},
      {"Fullness", nan, &YSignalGenerator::HarmonicSettings::Fullness, 0.5},
      {"FundamentalMinimum", -1.0, &YSignalGenerator::HarmonicSettings::FundamentalMinimum, 0.0},
      {"SampleRatio", inf, &YSignalGenerator::HarmonicSettings::SampleRatio, 1.0},
      {"PostProcess.Sharpen", -9.0, &YSignalGenerator::HarmonicSettings::Sharpen, -1.0},
      {"PostProcess.Noise", -inf, &YSignalGenerator::HarmonicSettings::Noise, 0.0},
      {"PostProcess.Clean", 2.0, &YSignalGenerator::HarmonicSettings::Clean, 1.0},
      {"PostProcess.Compress", 0.5, &YSignalGenerator::HarmonicSettings::Compress, 0.5},
      {"PostProcess.Harmonize", -0.5, &YSignalGenerator::HarmonicSettings::Harmonize, 0.0},
  };
  YSignalGenerator source;
  source.Mode = 1;
  YXMLItem tree("Signal");
  Save(source, tree);
  YXMLItem* harmonics = tree.FindSubItem(YString("Harmonics"));
  ASSERT_NE(harmonics, nullptr);
  // A saved tree supplies a complete Harmonics item, whose attributes are then overwritten.
  // Infinity is clamped to the nearer bound like a large number, while NaN has no nearest bound
  // and takes the default.
  for (const auto& row : rows) harmonics->SetAttribute(YString::FromLatin1(row.key), DoubleValue(row.stored));
  harmonics->SetAttribute(YString("SamplePosition"), DoubleValue(1.5));
  harmonics->SetAttribute(YString("SampleAveraging"), DoubleValue(nan));
  YSignalGenerator g;
  // None of the expected results is 0.25, nor 4 for the averaging below, so a setting that the
  // load skipped would show. It also tells a default apart from a value kept: NaN must give 0.5
  // for Fullness, not the 0.25 held before.
  for (const auto& row : rows) g.EditedHarmonics.*row.setting = 0.25;
  g.SampleAveraging = 4.0;
  Load(g, tree);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(g.EditedHarmonics.*row.setting, row.expected);
    EXPECT_EQ(g.AppliedHarmonics.*row.setting, row.expected);
  }
  EXPECT_EQ(g.SamplePosition, 1.0);
  EXPECT_EQ(g.SampleAveraging, 1.0);
}

TEST(GeneratorStore, HarmonicListsAreReadLeniently) {
  YSignalGenerator source;
  source.Mode = 1;
  source.Count = 16;
  for (int i = 0; i < 16; ++i) source.EditedHarmonics.Magnitudes[i] = 0.5f + i * 0.01f;
  YXMLItem tree("Signal");
  Save(source, tree);
  YXMLItem* harmonics = tree.FindSubItem(YString("Harmonics"));
  // The list holds 16 values but the count now says 32: the rest has to be filled with 0, not left
  // as it was.
  harmonics->SetAttribute(YString("Count"), Int32Value(32));
  harmonics->FindSubItem(YString("Phases"))->GetValue().SetString(YString("not a buffer"));
  YSignalGenerator g;
  // A value from before the load; the unreadable phase list must turn it to 0 and not raise.
  g.EditedHarmonics.Phases[3] = 0.9f;
  Load(g, tree);
  EXPECT_EQ(g.Count, 32);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(g.EditedHarmonics.Magnitudes[i], 0.5f + i * 0.01f);
  for (int i = 16; i < 32; ++i) EXPECT_EQ(g.EditedHarmonics.Magnitudes[i], 0.0f);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(g.EditedHarmonics.Phases[i], 0.0f);
  // The older form loaded is saved as lists.
  YXMLItem older;
  ReadTree(older, "<Signal Mode=\"Harmonics\"><Harmonics Count=\"8\" X0=\"1\"/></Signal>");
  Load(g, older);
  YXMLItem resaved("Signal");
  Save(g, resaved);
  EXPECT_EQ(ChildNames(*resaved.FindSubItem(YString("Harmonics"))), (std::vector<std::string>{"Magnitudes", "Phases"}));
}

TEST(GeneratorStore, TheCustomSampleTravelsInEitherForm) {
  FakeSampleCodec fake;
  YSignalGenerator g;
  FillSample(g);
  g.Custom.Sample[10] = 3.0f;       // beyond the encoder's range
  g.Custom.Sample[11] = NAN;
  {
    YXMLItem raw("Signal");
    Save(g, raw);  // no encoder installed: the older raw form
    const YXMLItem* sample = raw.FindSubItem(YString("CustomSample"));
    ASSERT_NE(sample, nullptr);
    // Without the flac attribute the value is read as raw floats, which is how a load tells the
    // two forms apart.
    EXPECT_EQ(AttributeNames(*sample), std::vector<std::string>{"Depth"});
    std::vector<float> bytes(N);
    EXPECT_EQ(sample->ReadValueBuffer(bytes.data(), N * 4, true, 0), N * 4);
    EXPECT_EQ(bytes[10], 1.0f);
    EXPECT_EQ(bytes[11], 0.0f);
    EXPECT_EQ(bytes[12], g.Custom.Sample[12]);
  }
  InstalledCodec installed(&fake);
  YXMLItem encoded("Signal");
  Save(g, encoded);
  EXPECT_EQ(fake.encoded, 1);
  const YXMLItem* sample = encoded.FindSubItem(YString("CustomSample"));
  EXPECT_EQ(AttributeNames(*sample), (std::vector<std::string>{"Depth", "flac"}));
  EXPECT_FALSE(sample->GetValue().IsCompressed());
  YSignalGenerator loaded;
  Load(loaded, encoded);
  // One frame more than a period is allowed, so that a recording that is too long can be told from
  // one that fits: 8193 decoded frames are not 8192.
  EXPECT_EQ(fake.lastLimit, N + 1);
  EXPECT_EQ(loaded.Custom.Sample[10], 1.0f);
  EXPECT_EQ(loaded.Custom.Sample[11], 0.0f);
  EXPECT_EQ(loaded.Custom.Sample[100], g.Custom.Sample[100]);
}

TEST(GeneratorStore, OtherDecodedLengthsGiveASilentSample) {
  FakeSampleCodec fake;
  InstalledCodec installed(&fake);
  // Too short, one too long, far too long and empty. The fake decoder cuts 20000 to its limit of
  // 8193, which is still not 8192, so the sample must not be taken.
  for (int frames : {4096, 8193, 20000, 0}) {
    SCOPED_TRACE(frames);
    std::vector<float> samples(static_cast<std::size_t>(frames), 0.5f);
    YMemoryStream stream;
    fake.Encode(samples.data(), frames, stream);
    YXMLItem tree("Signal");
    YXMLItem* sample = tree.AddSubItem(YString("CustomSample"));
    sample->SetValueBuffer(stream.GetData(), stream.GetSize(), false);
    sample->SetAttribute(YString("flac"), Int32Value(1));
    sample->SetAttribute(YString("Depth"), DoubleValue(0.7));
    YSignalGenerator g;
    // A leftover that has to be cleared: the wrong length gives zeros, not an exception, and
    // SamplePresent and the depth are still loaded.
    g.Custom.Sample[5] = 0.3f;
    Load(g, tree);
    EXPECT_TRUE(g.Custom.SamplePresent);
    EXPECT_EQ(g.Edited.Depth, 0.7);
    EXPECT_TRUE(std::all_of(g.Custom.Sample, g.Custom.Sample + N, [](float v) { return v == 0.0f; }));
  }
}

TEST(GeneratorStore, AFailedLoadLeavesTheGeneratorAsItWas) {
  const struct {
    const char* name;
    std::function<void(YXMLItem&)> make;
    const char* message;
  } rows[] = {
      {"item without value",
       [](YXMLItem& tree) { ReadTree(tree, "<Signal><Step><Item0 other=\"1\"/></Step></Signal>"); },
       "Could not find required attribute (value)."},
      {"types without value",
       [](YXMLItem& tree) { ReadTree(tree, "<Signal><Step><Types2/></Step></Signal>"); },
       "Could not find required attribute (value)."},
      {"older harmonics without value",
       [](YXMLItem& tree) {
         ReadTree(tree, "<Signal Mode=\"Harmonics\"><Harmonics Count=\"4\"><Y3/></Harmonics></Signal>");
       },
       "Could not find required attribute (value)."},
      {"short raw sample",
       [](YXMLItem& tree) {
         // A raw sample needs N * 4 = 32768 bytes, so 100 must be refused.
         const std::vector<char> bytes(100, 1);
         tree.AddSubItem(YString("CustomSample"))->SetValueBuffer(bytes.data(), 100, false);
       },
       "Value doesn't have correct format."},
      {"corrupt stream",
       [](YXMLItem& tree) {
         YXMLItem* sample = tree.AddSubItem(YString("CustomSample"));
         sample->SetValueBuffer("fLaC garbage", 12, false);
         sample->SetAttribute(YString("flac"), Int32Value(1));
       },
       "Could not load FLAC file."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    YSignalGenerator g;
    // Starting from settings away from their defaults makes a half-done load visible, as it would
    // reset or overwrite some of them.
    ShapeWithEverything(g);
    g.ApplyEditedSettings();
    g.UpdateTable();
    g.AnalysisSample.Allocate(1, 100);
    YXMLItem before("Signal");
    Save(g, before);
    const std::vector<float> table(g.GetTable(), g.GetTable() + N);
    YXMLItem tree("Signal");
    row.make(tree);
    ExpectYException([&] { Load(g, tree); }, row.message);
    YXMLItem after("Signal");
    Save(g, after);
    EXPECT_EQ(TreeText(before), TreeText(after));
    EXPECT_TRUE(std::equal(table.begin(), table.end(), g.GetTable()));
    EXPECT_EQ(g.AnalysisSample.GetLength(), 100);
  }
}

// A host saves state while the audio side reads the applied settings under the generator's lock:
// the save's edited-to-applied copy must take that lock too.
TEST(GeneratorStoreThreads, SavingBesideASharedReader) {
  YSignalGenerator g;
  g.Mode = 1;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop.load()) {
      // Holding the lock in shared mode keeps out a save that takes it exclusively for its copy;
      // without that the save would write while this thread reads.
      const YLocker shared = YLocker::Shared(g.GetLock());
      double sum = g.Applied.Shape + g.AppliedHarmonics.Magnitudes[0];
      EXPECT_TRUE(std::isfinite(sum));
    }
  });
  for (int k = 0; k < 30; ++k) {
    // Alternating the mode makes both the shape and the harmonics pass through the save. The
    // reader does not look at Mode, so it may change without the lock.
    g.Mode = k % 2;
    YXMLItem tree("Signal");
    Save(g, tree);
  }
  stop.store(true);
  // The reader uses g and stop by reference, so it has to end before they do; a std::thread
  // destroyed while joinable also calls std::terminate.
  reader.join();
}

}  // namespace

}  // namespace generator_store_test
