/*
 * Checks how the analyzer's settings are written to and read from a tree item. Store handles both
 * directions: Saving(item) makes it write and Loading(item) makes it read. Most values are left
 * out while they equal their default, so an absent key has to load as that default. The tests
 * cover this pairing, older keys, unusual texts and sub-items, and end with round trips of random
 * settings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/AnalyzerSettings.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// In memory the alpha is the top byte, while the stored text has it last: 0xFF143C78 is written as
// 143C78FF.
constexpr std::uint32_t kDefaultLevelColors[5] = {0x00000000, 0xFF143C78, 0xFFBE6E00, 0xFFFFBE00, 0xFFFFFFFF};

// An analyzer that offers the input source, with every setting at the stored defaults (the
// constructor's smoothness and rainbow switch differ from them on purpose).
std::unique_ptr<YSpectrumAnalyzer> DefaultAnalyzer() {
  auto analyzer = std::make_unique<YSpectrumAnalyzer>();
  // This flag is what makes source 3 available, and source 3 is then the stored default. Without
  // the flag the default is 0, so the two must be set together.
  analyzer->sourceFlags |= 0x04;
  analyzer->source = 3;
  analyzer->smoothness = 0.01;
  analyzer->rainbowEnabled = false;
  return analyzer;
}

YVariant BoolValue(bool flag) {
  YVariant value;
  value.SetBool(flag);
  return value;
}

TEST(SpectrumAnalyzerStore, TheDefaultsWriteOnlyTheKeysThatAreAlwaysWritten) {
  auto analyzer = DefaultAnalyzer();
  YXMLItem item("Analyzer13");
  analyzer->Store(Saving(item));
  // Attributes are shown as a type code and a value: 6 for text, 3 for a switch, 1 for an integer
  // and 5 for a double.
  EXPECT_EQ(StoredAttributes(item),
            (std::vector<std::string>{"WindowType=6:Hann", "AxisColor=6:00000000", "GridColor=6:00000000"}));
  EXPECT_EQ(ChildNames(item), (std::vector<std::string>{"SmoothnessEnv", "Prefiltering", "AP0"}));
  YXMLItem* prefiltering = item.FindSubItem("Prefiltering");
  // The default depth of 1 is not written, although the sub-item itself is.
  EXPECT_FALSE(prefiltering->HasAttribute("Depth"));
  // Graph 0: shown, and the two switches its initial style has on.
  EXPECT_EQ(StoredAttributes(*item.FindSubItem("AP0")),
            (std::vector<std::string>{"Enabled=3:1", "Peaks=3:1", "ShowColorValues=3:1"}));
  // Saving changes nothing.
  YXMLItem again("Analyzer13");
  // Uses a second, fresh item, so the comparison would reveal a setting that the first save had
  // altered.
  analyzer->Store(Saving(again));
  EXPECT_EQ(again.Compare(item), 0);
}

TEST(SpectrumAnalyzerStore, AnEmptyItemLoadsEveryDefault) {
  for (bool offered : {true, false}) {
    SCOPED_TRACE(offered ? "a source offered" : "no source offered");
    auto expected = DefaultAnalyzer();
    if (!offered) {
      expected->sourceFlags = 0xD9;
      expected->source = 0;
    }
    // The styles load their stored defaults, which are not graph 0's initial switches.
    expected->curveStyles[0].Peaks = false;
    expected->curveStyles[0].ShowColorValues = false;
    auto analyzer = std::make_unique<YSpectrumAnalyzer>();
    std::mt19937 random(7);
    // Starts from random values, so a setting that the load forgets to reset stands out against
    // the defaults.
    RandomizeAnalyzerSettings(*analyzer, random);
    analyzer->comparisonEnabled = false;
    // The flags are not read from the item. They must be in place before the load, because they
    // decide whether the missing source becomes 3 or 0.
    analyzer->sourceFlags = expected->sourceFlags;
    YXMLItem empty("Analyzer13");
    analyzer->Store(Loading(empty));
    ExpectSameSettings(*analyzer, *expected);
    EXPECT_EQ(analyzer->source, offered ? 3 : 0);
    // The smoothness curve falls from 1 to 0; the pre-filter is flat at 0 with depth 1.
    const YEnvelope& smoothness = analyzer->smoothing.GetSmoothnessEnvelope();
    ASSERT_EQ(smoothness.GetCount(), 2);
    EXPECT_EQ(smoothness.GetPoint(0).Y, 1.0);
    EXPECT_EQ(smoothness.GetPoint(1).Y, 0.0);
    EXPECT_TRUE(analyzer->prefilter.IsConstant(0.0));
    EXPECT_EQ(analyzer->prefilterDepth, 1.0);
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(analyzer->levelColors[i], kDefaultLevelColors[i]);
    // A load fetches the envelope items with get-or-create; the empty ones are gone again.
    EXPECT_EQ(ChildNames(empty), (std::vector<std::string>{"SmoothnessEnv", "Prefiltering"}));
  }
}

// One stored attribute (or two) and what the analyzer holds after loading it.
struct LoadRow {
  const char* label;
  std::vector<std::pair<const char*, YVariant>> attributes;
  std::function<double(const YSpectrumAnalyzer&)> field;
  double expected;
};

double ChannelMode(const YSpectrumAnalyzer& a) { return a.channelMode; }
double WindowType(const YSpectrumAnalyzer& a) { return a.windowType; }
double FFTSizePow(const YSpectrumAnalyzer& a) { return a.fftSizePow; }
double OverlapPow(const YSpectrumAnalyzer& a) { return a.overlapPow; }
double Comparison(const YSpectrumAnalyzer& a) { return a.comparisonEnabled; }
double AxisColor(const YSpectrumAnalyzer& a) { return a.axisColor; }

TEST(SpectrumAnalyzerStore, LoadTable) {
  const YString text[] = {"LEFT AND RIGHT", "left and right", "Right", "Stereo", "", "kaiser", "HAMMING",
                          "Welch", "FF8000", "11223344", "abc", "nan", "inf", "12.5"};
  // The older FFTSize holds the size itself and wins over FFTSizePow: 2048 gives 11 although 10 is
  // stored beside it. It rounds down to a power of two, so 3000 also gives 11, and sizes of 0 or
  // less give 0. An overlap of 8 becomes exponent 3. Unknown words, and a number in place of a
  // channel mode, fall back to 2.
  const LoadRow rows[] = {
      {"channel mode in capitals", {{"AnalyzerChannelMode", TextValue(text[0])}}, ChannelMode, 3},
      {"channel mode in lower case", {{"AnalyzerChannelMode", TextValue(text[1])}}, ChannelMode, 3},
      {"channel mode", {{"AnalyzerChannelMode", TextValue(text[2])}}, ChannelMode, 1},
      {"unknown channel mode", {{"AnalyzerChannelMode", TextValue(text[3])}}, ChannelMode, 2},
      {"empty channel mode", {{"AnalyzerChannelMode", TextValue(text[4])}}, ChannelMode, 2},
      {"channel mode as a number", {{"AnalyzerChannelMode", Int32Value(0)}}, ChannelMode, 2},
      {"window in lower case", {{"WindowType", TextValue(text[5])}}, WindowType, 8},
      {"window in capitals", {{"WindowType", TextValue(text[6])}}, WindowType, 1},
      {"unknown window", {{"WindowType", TextValue(text[7])}}, WindowType, 2},
      {"empty window", {{"WindowType", TextValue(text[4])}}, WindowType, 2},
      {"legacy size replaces the exponent", {{"FFTSizePow", Int32Value(10)}, {"FFTSize", Int32Value(2048)}}, FFTSizePow, 11},
      {"legacy size rounds down", {{"FFTSize", Int32Value(3000)}}, FFTSizePow, 11},
      {"legacy size 4096", {{"FFTSize", Int32Value(4096)}}, FFTSizePow, 12},
      {"legacy size 1", {{"FFTSize", Int32Value(1)}}, FFTSizePow, 0},
      {"legacy size 0", {{"FFTSize", Int32Value(0)}}, FFTSizePow, 0},
      {"negative legacy size", {{"FFTSize", Int32Value(-4096)}}, FFTSizePow, 0},
      {"exponent kept as stored", {{"FFTSizePow", Int32Value(30)}}, FFTSizePow, 30},
      {"legacy overlap", {{"Overlap", Int32Value(8)}}, OverlapPow, 3},
      {"overlap exponent", {{"OverlapPow", Int32Value(1)}}, OverlapPow, 1},
      {"legacy switch off wins", {{"ComparisonEnable", BoolValue(true)}, {"ShowComparison", BoolValue(false)}}, Comparison, 0},
      {"legacy switch alone", {{"ShowComparison", BoolValue(true)}}, Comparison, 1},
      {"switch alone", {{"ComparisonEnable", BoolValue(true)}}, Comparison, 1},
      {"six hex digits are opaque", {{"AxisColor", TextValue(text[8])}}, AxisColor, 0xFFFF8000u},
      {"eight hex digits end with alpha", {{"AxisColor", TextValue(text[9])}}, AxisColor, 0x44112233u},
      // Texts that hold no number: the variant reads 0, or the default where it reads no finite number.
      {"garbage exponent", {{"FFTSizePow", TextValue(text[10])}}, FFTSizePow, 0},
      {"garbage slope", {{"Slope", TextValue(text[10])}}, [](const YSpectrumAnalyzer& a) { return a.slope; }, 0.0},
      {"nan smoothness", {{"Smoothness", TextValue(text[11])}}, [](const YSpectrumAnalyzer& a) { return a.smoothness; }, 0.01},
      {"infinite alpha", {{"Alpha", TextValue(text[12])}}, [](const YSpectrumAnalyzer& a) { return a.alpha; }, 0.75},
      {"garbage switch", {{"Normalize", TextValue(text[10])}}, [](const YSpectrumAnalyzer& a) { return a.normalize; }, 0},
      {"garbage colour", {{"GridColor", TextValue(text[10])}}, [](const YSpectrumAnalyzer& a) { return a.gridColor; }, 0xFF000ABCu},
      {"number as text", {{"Gain", TextValue(text[13])}}, [](const YSpectrumAnalyzer& a) { return a.gain; }, 12.5},
      {"source kept as stored", {{"Source", Int32Value(77)}}, [](const YSpectrumAnalyzer& a) { return a.source; }, 77},
  };
  for (const LoadRow& row : rows) {
    // Each row gets a new analyzer and a new item, so no value is carried over from the row
    // before.
    auto analyzer = DefaultAnalyzer();
    YXMLItem item("Analyzer13");
    for (const auto& [key, value] : row.attributes) item.SetAttribute(YString::Literal(key), value);
    analyzer->Store(Loading(item));
    EXPECT_EQ(row.field(*analyzer), row.expected) << row.label;
  }
}

TEST(SpectrumAnalyzerStore, StoredSizesOutsideTheAnalysisAreBoundedByTheSetUp) {
  for (std::int32_t exponent : {30, -5, 0, 1000}) {
    auto analyzer = DefaultAnalyzer();
    YXMLItem item("Analyzer13");
    item.SetAttribute("FFTSizePow", Int32Value(exponent));
    item.SetAttribute("OverlapPow", Int32Value(exponent));
    analyzer->Store(Loading(item));
    // Loading keeps the number as it is, so a later save would not alter it. The limits apply in
    // Setup, which must turn any exponent into a size from 2^8 = 256 to 2^16 = 65536; shifting an
    // int by 1000 unbounded would be undefined.
    EXPECT_EQ(analyzer->fftSizePow, exponent);
    analyzer->Setup(48000.0, true);
    EXPECT_GE(analyzer->GetFFTSize(), 256) << exponent;
    EXPECT_LE(analyzer->GetFFTSize(), 65536) << exponent;
  }
}

TEST(SpectrumAnalyzerStore, GraphsOneIsAlwaysShownAndEmptyItemsGo) {
  auto analyzer = DefaultAnalyzer();
  YXMLItem item("Analyzer13");
  // The three items stand for three cases: an explicit off, an item with nothing in it, and a
  // style without a switch.
  item.AddSubItem("AP0")->SetAttribute("Enabled", BoolValue(false));
  item.AddSubItem("AP1");
  item.AddSubItem("AP2")->SetAttribute("LineWidth", Int32Value(3));
  analyzer->Store(Loading(item));
  EXPECT_EQ(AnalyzerSettings(*analyzer)[0], "enabled=1");
  // With no graph left on, graph 0 is turned on in spite of its stored false, so there is
  // something to show.
  for (std::int32_t g = 0; g < 5; ++g) EXPECT_EQ(analyzer->curveEnabled[g], g == 0) << g;
  EXPECT_EQ(analyzer->curveStyles[2].LineWidth, 3);
  // AP0 keeps its attribute, AP1 was empty and went, AP2 holds a style.
  EXPECT_EQ(ChildNames(item), (std::vector<std::string>{"AP0", "AP2", "SmoothnessEnv", "Prefiltering"}));

  YXMLItem saved("Analyzer13");
  analyzer->Store(Saving(saved));
  // The save writes the state after that correction, not the false that was loaded.
  EXPECT_EQ(StoredAttribute(*saved.FindSubItem("AP0"), "Enabled"), "3:1");
  EXPECT_EQ(TreeText(*saved.FindSubItem("AP2")), "AP2{LineWidth=3}");
  EXPECT_EQ(saved.FindSubItem("AP1"), nullptr);

  // The same analyzer still has graph 0 on from the first load. Once graph 3 is on, the fallback
  // is not needed and graph 0 must go off.
  YXMLItem third("Analyzer13");
  third.AddSubItem("AP3")->SetAttribute("Enabled", BoolValue(true));
  analyzer->Store(Loading(third));
  for (std::int32_t g = 0; g < 5; ++g) EXPECT_EQ(analyzer->curveEnabled[g], g == 3) << g;
}

TEST(SpectrumAnalyzerStore, TheComparisonTravelsOnlyWhileItIsShown) {
  auto analyzer = DefaultAnalyzer();
  // The values are present from here on, so the missing sub-item below is due to the switch alone
  // and not to an empty curve.
  for (std::int32_t i = 0; i < 1024; ++i) analyzer->comparison[i] = 0.001f * static_cast<float>(i);
  YXMLItem hidden("Analyzer13");
  analyzer->Store(Saving(hidden));
  EXPECT_EQ(hidden.FindSubItem("Comparison"), nullptr);

  analyzer->comparisonEnabled = true;
  analyzer->comparisonStyle.LineWidth = 4;
  YXMLItem shown("Analyzer13");
  analyzer->Store(Saving(shown));
  YXMLItem* comparison = shown.FindSubItem("Comparison");
  ASSERT_NE(comparison, nullptr);
  EXPECT_EQ(StoredAttribute(shown, "ComparisonEnable"), "3:1");
  EXPECT_EQ(StoredAttribute(*comparison, "LineWidth"), "1:4");

  auto loaded = DefaultAnalyzer();
  loaded->Store(Loading(shown));
  // Covers the values of the curve as well as the switch and the style.
  ExpectSameSettings(*loaded, *analyzer);

  // Switched off by the legacy key: the sub-item is not read.
  auto skipped = DefaultAnalyzer();
  // The item still holds ComparisonEnable as true and the whole sub-item, so this also shows that
  // the older key has the last word.
  shown.SetAttribute("ShowComparison", BoolValue(false));
  skipped->Store(Loading(shown));
  EXPECT_FALSE(skipped->comparisonEnabled);
  EXPECT_EQ(skipped->comparison[1023], 0.0f);
  // The style stays at its default of 2 instead of the stored 4.
  EXPECT_EQ(skipped->comparisonStyle.LineWidth, 2);
}

TEST(SpectrumAnalyzerStore, ColoursAllDefaultOrEachAsStored) {
  auto analyzer = DefaultAnalyzer();
  // A value that is neither the default nor in the item, to show whether a partial load touches
  // it.
  analyzer->levelColors[1] = 0x12345678;
  YXMLItem partial("Analyzer13");
  partial.AddSubItem("Colors")->SetAttribute("Color2", TextValue("00FF00"));
  analyzer->Store(Loading(partial));
  // When the Colors item exists, only the colours it names change, so entry 1 keeps 0x12345678.
  // Six digits get an alpha of FF, which makes 00FF00 into 0xFF00FF00.
  const std::uint32_t expected[5] = {0x00000000, 0x12345678, 0xFF00FF00, 0xFFFFBE00, 0xFFFFFFFF};
  for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(analyzer->levelColors[i], expected[i]) << i;

  YXMLItem saved("Analyzer13");
  analyzer->Store(Saving(saved));
  // One colour that differs is enough for all five to be written, defaults included. 0x12345678
  // becomes 34567812, with its alpha byte 12 moved to the end.
  EXPECT_EQ(TreeText(*saved.FindSubItem("Colors")),
            "Colors{Color0=00000000;Color1=34567812;Color2=00FF00FF;Color3=FFBE00FF;Color4=FFFFFFFF}");

  YXMLItem none("Analyzer13");
  // Without a Colors item all five return to their defaults, including the entries that a partial
  // item would have left alone.
  analyzer->Store(Loading(none));
  for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(analyzer->levelColors[i], kDefaultLevelColors[i]) << i;
}

TEST(SpectrumAnalyzerStore, TheSonogramItemOnlyWhenItHoldsSomething) {
  auto analyzer = DefaultAnalyzer();
  analyzer->sonogramAlpha = 0.5f;
  YXMLItem saved("Analyzer13");
  analyzer->Store(Saving(saved));
  EXPECT_EQ(TreeText(*saved.FindSubItem("Sonogram")), "Sonogram{Alpha=0.500000}");
  // Back at its default of 1, the alpha must disappear from the next save, which then holds the
  // switch alone.
  analyzer->sonogramAlpha = 1.0f;
  analyzer->sonogramEnabled = true;
  YXMLItem enabled("Analyzer13");
  analyzer->Store(Saving(enabled));
  EXPECT_EQ(TreeText(*enabled.FindSubItem("Sonogram")), "Sonogram{Enabled=1}");
}

// The stored form only adds and replaces: a default leaves an old attribute of its name, so
// settings are always saved into a fresh item.
TEST(SpectrumAnalyzerStore, SavingADefaultLeavesAnAttributeTheItemHolds) {
  auto analyzer = DefaultAnalyzer();
  YXMLItem reused("Analyzer13");
  reused.SetAttribute("Slope", DoubleValue(7.0));
  analyzer->Store(Saving(reused));
  // The slope in use is the default, but loading this item would bring back 7.
  EXPECT_EQ(StoredAttribute(reused, "Slope"), "5:7");
}

TEST(SpectrumAnalyzerStore, RandomSettingsRoundTrip) {
  // The fixed seed makes the rounds repeatable, so a failing round number can be run again with
  // the same settings.
  std::mt19937 random(20261217);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    auto original = std::make_unique<YSpectrumAnalyzer>();
    RandomizeAnalyzerSettings(*original, random);
    YXMLItem first("Analyzer13");
    original->Store(Saving(first));
    auto loaded = std::make_unique<YSpectrumAnalyzer>();
    // The available sources are not part of the stored form and have to match before the load,
    // since the default source depends on them.
    loaded->sourceFlags = original->sourceFlags;
    loaded->Store(Loading(first));
    YXMLItem second("Analyzer13");
    loaded->Store(Saving(second));
    EXPECT_EQ(second.Compare(first), 0) << TreeText(first) << "\n" << TreeText(second);
    // Comparing the two items alone would miss a setting that Store neither writes nor reads,
    // because both items would lack it.
    ExpectSameSettings(*loaded, *original);
  }
}

}  // namespace
