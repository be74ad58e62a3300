/*
 * Checks the built-in factory state by loading it into an item tree and comparing that tree with
 * the XML source and with tables of expected values. The helpers at the top turn items into plain
 * strings, pairs and doubles, so a failed check prints readable text. The fixture loads a fresh
 * tree before each of its tests, and its lookups walk from the root to a processor, its settings,
 * its graph points or a numbered multiparameter. Stored text is mostly compared exactly and in
 * stored order, while positions computed here are compared within a small tolerance. An intended
 * change to the factory XML therefore needs the matching rows here changed as well.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/streams/YMemoryStream.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/multiparameters/YMultiParameterTarget.h"
#include "product/FactoryState.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace factory_state_test {

namespace {

// The readable source the build compiles in, from the test's working folder tests/product.
constexpr const char* kFactorySource = KELVORY_SOURCE_DIR "/product/definition/factory.xml";
// Graph positions are stored as log10 of the frequency in Hz, so this is the left edge at 20 Hz,
// about 1.30103. The right edge at 20 kHz lies exactly 3 decades higher.
const double kLog20 = std::log10(20.0);

// Collects direct children only, in stored order. A null name takes all of them, which lets a
// caller check that no child with another name has slipped in. The pointers belong to the tree and
// end with it.
std::vector<const YXMLItem*> Children(const YXMLItem& item, const char* name = nullptr) {
  std::vector<const YXMLItem*> out;
  for (const YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (name == nullptr || child->GetName() == YString::FromLatin1(name)) out.push_back(child);
  }
  return out;
}

// Keeps the stored order of the attributes, so comparing the result with a list fails on a moved,
// missing or additional key as well as on a wrong value.
std::vector<std::pair<std::string, std::string>> AttributesOf(const YXMLItem& item) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const YXMLAttribute* node = item.GetAttributes().GetFirst(); node != nullptr; node = node->GetNext()) {
    out.emplace_back(Printable(node->GetName().GetText()), Printable(node->GetValue().AsString()));
  }
  return out;
}

// The text of a key, or "-" when the item has none.
std::string Text(const YXMLItem& item, const char* key) {
  // The dash stands in for a missing key, which lets one comparison cover both presence and value.
  // A key that really stored a dash would look the same as a missing one.
  return Printable(item.GetAttributeString(YString::FromLatin1(key), YString("-")));
}

// A missing key reaches stod as a dash, which is no number, so it throws and the test fails
// instead of going on with a made-up zero.
double Number(const YXMLItem& item, const char* key) {
  return std::stod(Text(item, key));
}

// Throws instead of returning null, so lookups can be chained without a check at every step.
// GoogleTest reports the exception as a failure of the running test, and the message names the
// child that was not found.
const YXMLItem& Child(const YXMLItem& item, const char* name) {
  const YXMLItem* child = item.FindSubItem(YString::FromLatin1(name));
  if (child == nullptr) throw std::runtime_error(std::string("no child ") + name);
  return *child;
}

// The doubles of a binary value as the loading stores read it.
std::vector<double> Doubles(const YXMLItem& item, std::int32_t count) {
  // The buffer starts as zeros and a double takes 8 bytes, so five values ask for 40 bytes. A
  // short read is reported by the check below, but the vector still comes back at its full length.
  std::vector<double> values(static_cast<std::size_t>(count));
  EXPECT_EQ(item.ReadValueBuffer(values.data(), count * 8, true, 1), count * 8);
  return values;
}

// The tree lives as long as one test. The references and pointers handed out by these lookups
// point into it, so they must not be kept beyond the test body.
class FactoryStateTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadFactoryState(root); }
  const YXMLItem& Plugins() const { return Child(root, "Plugins"); }
  std::vector<const YXMLItem*> Processors() const { return Children(Plugins(), "Plugin"); }
  // Finds a processor by its FullName and returns the first match. The kind in Name would not do
  // as a key, since several processors share one, such as the three of kind Equalizer.
  const YXMLItem& Processor(const char* fullName) const {
    for (const YXMLItem* item : Processors())
      if (Text(*item, "FullName") == fullName) return *item;
    throw std::runtime_error(std::string("no processor ") + fullName);
  }
  const YXMLItem& Settings(const char* fullName) const { return Child(Processor(fullName), "PluginSettings"); }
  // Graph points use the tag in lower case, while the envelope points read further down are called
  // "Point". The order matters: links address a point by its place, so "EQ 2" is the second entry
  // here.
  std::vector<const YXMLItem*> Points(const char* fullName) const {
    return Children(Child(Settings(fullName), "Graph"), "point");
  }
  // The index counts from 0 as in the stored item names, so Multi(27) is the item named "AGC",
  // whereas link names count the same items from 1.
  const YXMLItem& Multi(std::int32_t index) const {
    const std::string name = "MultiParameter" + std::to_string(index);
    return Child(Child(root, "MultiParameters"), name.c_str());
  }
  YXMLItem root;
};

TEST(FactoryStateBlob, IsBestCompressionZlibOfTheTreeReadFromTheXML) {
  // Stops the test before the two header bytes are read from a blob that is too short to hold
  // them.
  ASSERT_GE(kFactoryStateSize, 2u);
  // A zlib stream opens with 0x78 for deflate with a 32 KB window. The second byte, 0xDA, marks
  // the highest compression level and makes the pair, read as 30938, a multiple of 31 as the
  // format demands. Another level would change that byte even if the unpacked tree stayed the
  // same.
  EXPECT_EQ(kFactoryState[0], 0x78);
  EXPECT_EQ(kFactoryState[1], 0xDA);
  YXMLItem fromSource;
  fromSource.LoadFromFile(YString::FromLatin1(kFactorySource));
  // Makes sure the XML file really delivered the expected root before the trees are compared.
  // Without this stop, a wrong working folder or path could show up as a puzzling difference in
  // content.
  ASSERT_EQ(fromSource.GetName(), YString("YXXXsettings"));
  YXMLItem fromBlob;
  LoadFactoryState(fromBlob);
  // Zero means that both trees are equal. The other tests look only at the blob, and this
  // comparison is what ties their results to the XML source.
  EXPECT_EQ(fromBlob.Compare(fromSource), 0);
}

TEST_F(FactoryStateTest, RootCarriesThePlaceholderNameAndItsAttributesInOrder) {
  EXPECT_EQ(root.GetName(), YString("YXXXsettings"));
  // Values are compared as text, so the spelling of a number counts: "1.0" and "1" would differ,
  // and the long fraction of LRSplitterSize1 must survive to its last digit.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SelectedPlugin", "0,2"},        {"#", "1"},
      {"Version", "1051392"},           {"MIDIProgramChangeEnable", "0"},
      {"ProgramChangeCategorizer", "0"}, {"EditorSizeEasy", "1474,1217"},
      {"EditorSize", "2228,1412"},      {"MetersCollapsedStereo", "1"},
      {"MultiParametersCollapsed", "0"}, {"MaxLFOBlockSize", "32"},
      {"LRSplitterSize1", "885.9999999999999"}, {"LRSplitterSize2", "1.0"},
      {"Plugin", "YXXX"}};
  EXPECT_EQ(AttributesOf(root), expected);
  EXPECT_EQ(ChildNames(root),
            (std::vector<std::string>{"Plugins", "MultiParameters", "Controllers", "ActivePreset", "Arp", "Meters2"}));
}

TEST_F(FactoryStateTest, EightProcessorsInLaneZeroWithTheirKindsAndKeys) {
  struct Row {
    const char* y;
    const char* kind;
    const char* fullName;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  // Rows follow the stored order of the processors. Y is listed for every row because the
  // positions have gaps, going from 2 to 4 and from 7 to 10, so it cannot be derived from the row
  // index.
  const std::vector<Row> rows = {
      {"0", "Pellarix", "Side", {{"OutputIndex1", "-1"}, {"Renamed", "1"}}},
      {"1", "Pellarix", "Pellary 1", {{"OutputIndex1", "-1"}}},
      {"2", "Pellarix", "Magic", {{"OutputIndex1", "-1"}, {"Renamed", "1"}}},
      {"4", "Equalizer", "Equalizer 1", {{"OutputIndex1", "-1"}}},
      {"6", "Equalizer", "MS Mid", {{"OutputIndex1", "-1"}, {"Renamed", "1"}}},
      {"7", "Equalizer", "MS Side", {{"OutputIndex1", "-1"}, {"Renamed", "1"}}},
      {"10", "Quenfold", "Quenfold 1", {}},
      {"12", "AGC", "AGC 1", {{"MaskIn", "3"}, {"InputIndex1", "1"}, {"OutputIndex1", "-1"}}},
  };
  const std::vector<const YXMLItem*> processors = Processors();
  // A fatal check, because the loop below indexes both lists with the same counter.
  ASSERT_EQ(processors.size(), rows.size());
  // Counts children of any name, whereas the list above holds only those named "Plugin". Together
  // the two checks show that nothing else sits among the processors.
  EXPECT_EQ(Plugins().GetSubItemCount(), 8);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].fullName);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"X", "0"}, {"Y", rows[i].y}, {"Name", rows[i].kind}, {"FullName", rows[i].fullName}};
    // The four common keys come first and the row's own keys follow, matching the stored order. A
    // processor without further keys, such as "Quenfold 1", must end after FullName.
    expected.insert(expected.end(), rows[i].keys.begin(), rows[i].keys.end());
    EXPECT_EQ(AttributesOf(*processors[i]), expected);
    EXPECT_EQ(ChildNames(*processors[i]), (std::vector<std::string>{"Bank0", "PluginSettings"}));
    EXPECT_EQ(Child(*processors[i], "Bank0").GetAttributeCount(), 0);
    EXPECT_EQ(Child(*processors[i], "Bank0").GetSubItemCount(), 0);
  }
  // All lanes are enabled: no "Output" item is stored.
  for (const std::string& name : ChildNames(root)) EXPECT_NE(name.rfind("Output", 0), 0u) << name;
}

TEST_F(FactoryStateTest, ModuleSettingsOfEachProcessor) {
  struct Row {
    const char* fullName;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  // Used as it stands only by "Equalizer 1". The two MS rows are written out because their
  // ChannelMode sits between the saturation and the block size, and the order is part of the
  // comparison.
  const std::vector<std::pair<std::string, std::string>> equalizer = {
      {"#", "1"}, {"#SoftSaturation", "0.03"}, {"MaxLFOBlockSize", "32"}};
  const std::vector<Row> rows = {
      {"Side",
       {{"#", "1"}, {"#High-pass", "1.6989700041861449"}, {"HighPassF", "1.6989700041861449"}, {"ChannelMode", "Stereo"},
        {"MIDIProgramChangeEnable", "0"}, {"ProgramChangeCategorizer", "0"}, {"MaxLFOBlockSize", "32"},
        {"HighPassType", "HP 12"}, {"LowPassType", "LP 12"}, {"CollapsedSaldreyPanel", "1"}}},
      {"Pellary 1",
       {{"#", "1"}, {"#SoftSaturation", "0.03"}, {"#High-pass", "1.3979400083722897"},
        {"HighPassF", "1.3979400083722897"}, {"MIDIProgramChangeEnable", "0"}, {"ProgramChangeCategorizer", "0"},
        {"MaxLFOBlockSize", "32"}, {"HighPassType", "HP 12"}, {"LowPassType", "LP 12"}, {"CollapsedBandsPanel", "0"},
        {"CollapsedSaldreyPanel", "1"}}},
      {"Magic",
       {{"#", "1"}, {"#Depth", "0.2"}, {"#GainOut", "4.0"}, {"MIDIProgramChangeEnable", "0"},
        {"ProgramChangeCategorizer", "0"}, {"SmartBypass", "0"}, {"MaxLFOBlockSize", "32"}, {"HighPassType", "HP 12"},
        {"LowPassType", "LP 12"}, {"CollapsedBandsPanel", "0"}}},
      {"Equalizer 1", equalizer},
      {"MS Mid", {{"#", "1"}, {"#SoftSaturation", "0.03"}, {"ChannelMode", "Mono"}, {"MaxLFOBlockSize", "32"}}},
      {"MS Side", {{"#", "1"}, {"#SoftSaturation", "0.03"}, {"ChannelMode", "Stereo"}, {"MaxLFOBlockSize", "32"}}},
      {"Quenfold 1",
       {{"#", "1"}, {"#SoftSaturation", "0.02999999999999997"}, {"Version", "1051392"},
        {"MIDIProgramChangeEnable", "0"}, {"ProgramChangeCategorizer", "0"}, {"EditorSizeEasy", "0,0"},
        {"EditorSize", "0,0"}, {"ControllersEnabled", "0"}, {"PluginToolbarCollapsed", "-1"},
        {"MaxLFOBlockSize", "32"}, {"HighPassType", "HP 6"}, {"LowPassType", "LP 12"}, {"CollapsedBandsPanel", "0"},
        {"CollapsedSaldreyPanel", "1"}}},
      {"AGC 1",
       {{"#", "1"}, {"MIDIProgramChangeEnable", "0"}, {"ProgramChangeCategorizer", "0"}, {"Bypass", "1"},
        {"MaxLFOBlockSize", "32"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fullName);
    EXPECT_EQ(AttributesOf(Settings(row.fullName)), row.keys);
  }
  // The AGC settings hold attributes only, with no graph or panel items, which is why this
  // processor is absent from the point and panel tests below.
  EXPECT_EQ(Settings("AGC 1").GetSubItemCount(), 0);
  const YXMLItem& preset = Child(Settings("Quenfold 1"), "ActivePreset");
  EXPECT_EQ(AttributesOf(preset), (std::vector<std::pair<std::string, std::string>>{
                                      {"DeviceMetersCollapsed", "1"}, {"Continuous", "1"},
                                      {"CurrentActivePresetName", "MSL E"}}));
}

// One expected graph point. Tests fill it as an aggregate, so the order of the fields matters, and
// rows that leave out the last one get its default.
struct PointRow {
  double x;
  std::vector<std::pair<std::string, std::string>> keys;  // every key but "X" and "Dynamics.Shape"
  // Tells whether this point stores "Dynamics.Shape" as "Squared". When false, the key must be
  // missing. It only has an effect if the caller expects shapes at all.
  bool squared = true;
};

void ExpectPoints(const std::vector<const YXMLItem*>& points, const std::vector<PointRow>& rows, bool dynamicsShape) {
  // A fatal check ends only this helper, not the test that called it. That is enough here because
  // callers do nothing with the points afterwards.
  ASSERT_EQ(points.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    // X is compared as a number because some rows compute it from logarithms, where the last
    // digits may differ from the stored decimal text.
    EXPECT_NEAR(Number(*points[i], "X"), rows[i].x, 1e-12);
    std::vector<std::pair<std::string, std::string>> others;
    // Leaves out the two keys that have checks of their own and keeps the rest in order, so an
    // unexpected key on a point still makes the comparison fail.
    for (const auto& key : AttributesOf(*points[i]))
      if (key.first != "X" && key.first != "Dynamics.Shape") others.push_back(key);
    EXPECT_EQ(others, rows[i].keys);
    // Checks both directions: the shape must read "Squared" where it is expected, and the key must
    // be absent everywhere else.
    EXPECT_EQ(Text(*points[i], "Dynamics.Shape"), dynamicsShape && rows[i].squared ? "Squared" : "-");
  }
}

TEST_F(FactoryStateTest, SideHasSevenEvenlySpacedPointsWithOnlyTheFourthEnabled) {
  std::vector<PointRow> rows;
  for (int k = 1; k <= 7; ++k) {
    // Seven points split the 3 decades into eight steps of 0.375. For k = 4 this gives 1.30103 +
    // 1.5 = 2.80103, about 632 Hz and the middle of the range.
    PointRow row{kLog20 + 0.375 * k, {}};
    // Only the two ends carry a type, and it has to be added before Enabled to match the stored
    // order. So k = 1 expects both keys, k = 2 only Enabled, and k = 4 none.
    if (k == 1) row.keys.emplace_back("type", "LowShelfHO");
    if (k == 7) row.keys.emplace_back("type", "HighShelfHO");
    if (k != 4) row.keys.emplace_back("Enabled", "0");
    rows.push_back(row);
  }
  ExpectPoints(Points("Side"), rows, true);
}

// The first two points are the targets of the "Dark/Bright" links, named EQ 1 and EQ 2, so the two
// slopes must stay in these places. Entries are not sorted by X. Points 3, 5 and 6 lie on the same
// even grid as in "Side": 1.30103 + 3 * 0.375 = 2.42603.
TEST_F(FactoryStateTest, PellaryOneHasTheTwoSlopesForDarkBright) {
  ExpectPoints(Points("Pellary 1"),
               {{2.54842407162107, {{"type", "LowSlope"}}},
                {3.0713028169014076, {{"type", "HighSlope"}}},
                {2.4260299956639813, {{"Enabled", "0"}}},
                {3.339762390030172, {{"Y", "5.174721189591087"}, {"Enabled", "0"}}},
                {3.1760299956639813, {{"Enabled", "0"}}},
                {3.5510299956639813, {{"Enabled", "0"}}},
                {3.643185005115778, {{"Y", "-3.2081218274111776"}, {"Enabled", "0"}}}},
               true);
}

TEST_F(FactoryStateTest, MagicHasSevenDynamicBandsWithNegativeDepths) {
  // The same threshold ends the key list of all seven points, so it is written once.
  const std::pair<std::string, std::string> threshold{"Dynamics.Threshold", "0.17600000000000016"};
  // The first point is the exception without a shape key, hence the false in its row. Both
  // disabled points are parked at the 20 Hz edge.
  ExpectPoints(Points("Magic"),
               {{kLog20,
                 {{"q", "0.74"}, {"Enabled", "0"}, {"Harmonics.Depth", "1.0"}, {"Dynamics.Depth", "-12.0"}, threshold},
                 false},
                {kLog20,
                 {{"q", "7.997804"}, {"type", "BandShelfHO"}, {"Enabled", "0"}, {"Harmonics.Depth", "1.0"},
                  {"Dynamics.Depth", "-11.5"}, threshold}},
                {1.759363329, {{"q", "0.473209"}, {"type", "LowShelf"}, {"Dynamics.Depth", "-10.5"}, threshold}},
                {2.13436336873, {{"q", "0.400752"}, {"Harmonics.Semitones", "12"}, {"Dynamics.Depth", "-6.5"}, threshold}},
                {2.80102999566, {{"q", "0.400752"}, {"Harmonics.Semitones", "12"}, {"Dynamics.Depth", "-5.0"}, threshold}},
                {3.55102999566, {{"q", "0.32909"}, {"Harmonics.Semitones", "12"}, {"Dynamics.Depth", "-8.5"}, threshold}},
                {3.92602999566,
                 {{"q", "0.620591"}, {"type", "HighShelf"}, {"Harmonics.Semitones", "12"}, {"Dynamics.Depth", "-9.5"},
                  threshold}}},
               true);
}

TEST_F(FactoryStateTest, TheThreeEqualizersShareTenPointsAtOctaves) {
  // Point 1 is the disabled high-pass, points 2 to 9 are the eight gain bands, and point 10 is the
  // disabled low-pass. The multiparameter links rely on this numbering: the 100 Hz band is EQ 2
  // and the 12 kHz band is EQ 9.
  std::vector<PointRow> rows = {{std::log10(40.0), {{"type", "HighPass"}, {"Enabled", "0"}}}};
  for (double hz : {100.0, 200.0, 400.0, 800.0, 1600.0, 3200.0}) rows.push_back({std::log10(hz), {}});
  rows.push_back({std::log10(6400.0), {{"q", "0.4999999999999858"}}});
  rows.push_back({std::log10(12000.0), {{"q", "0.4999999999999858"}}});
  rows.push_back({std::log10(15000.0), {{"Y", "0.346570397112"}, {"type", "LowPass"}, {"Enabled", "0"}}});
  for (const char* name : {"Equalizer 1", "MS Mid", "MS Side"}) {
    SCOPED_TRACE(name);
    // Cut to 11 decimals in the stored X.
    std::vector<const YXMLItem*> points = Points(name);
    // Both loops below index the points by row, so a different count has to stop the test here.
    ASSERT_EQ(points.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(Number(*points[i], "X"), rows[i].x, 1e-10);
    // Only X is filtered out, unlike in the shared helper, so a "Dynamics.Shape" on any of these
    // points would fail the comparison.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::vector<std::pair<std::string, std::string>> others;
      for (const auto& key : AttributesOf(*points[i]))
        if (key.first != "X") others.push_back(key);
      EXPECT_EQ(others, rows[i].keys) << "point " << i + 1;
    }
  }
}

TEST_F(FactoryStateTest, QuenfoldHasTheShelvesAndFourAnalogPeaks) {
  // Shared by the first six points, the two shelves and the four analog peaks. The remaining four
  // must not store this key.
  const std::pair<std::string, std::string> off{"Dynamics.Enabled", "0"};
  // The nested multiparameters reach these points by number: EQ 1 is the low shelf, while EQ 6 and
  // EQ 9 together form the high shelf. Inserting or moving a point would shift those targets.
  ExpectPoints(Points("Quenfold 1"),
               {{2.3169410681565807, {{"q", "0.8599999282451414"}, {"type", "LowShelfHO"}, off}},
                {2.23675634025, {{"q", "0.8228159999999534"}, {"type", "PeakAnalog"}, off}},
                {3.52896482334, {{"q", "0.30800399999998973"}, {"type", "PeakAnalog"}, off}},
                {2.63258651851, {{"q", "0.5861339999999551"}, {"type", "PeakAnalog"}, off}},
                {3.3988624668, {{"q", "0.5690159999999835"}, {"type", "PeakAnalog"}, off}},
                {3.5790259992917584, {{"q", "0.8500001293640373"}, {"type", "HighShelfHO"}, off}},
                {3.22212090475, {}},
                {kLog20, {{"Y", "17.3076923077"}, {"type", "HighPass"}, {"Enabled", "0"}, {"Order", "0"}}},
                {4.2560300385793255, {{"q", "0.5177734982888325"}, {"type", "HighShelf"}}},
                {4.02830272294, {{"type", "HighShelfHO"}, {"Enabled", "0"}}}},
               true);
}

TEST_F(FactoryStateTest, PanelSettingsOfEveryEqualizerProcessor) {
  // The flags tell which optional keys a panel stores. A false flag expects the key to be missing,
  // not to be stored as "0".
  struct Row {
    const char* fullName;
    bool rainbow;
    bool peaks;
    bool passNotch;
  };
  const Row rows[] = {{"Side", true, true, false},         {"Pellary 1", true, true, false},
                      {"Magic", false, false, false},      {"Equalizer 1", false, true, true},
                      {"MS Mid", false, true, true},       {"MS Side", false, true, true},
                      {"Quenfold 1", false, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fullName);
    const YXMLItem& settings = Settings(row.fullName);
    EXPECT_EQ(Text(Child(settings, "Areas"), "MaximizeRows"), "1");
    const YXMLItem& analyzer = Child(settings, "Analyzer13");
    EXPECT_EQ(Text(analyzer, "Smoothness"), "0.05");
    EXPECT_EQ(Text(analyzer, "RainbowEnabled"), row.rainbow ? "1" : "-");
    EXPECT_EQ(Text(analyzer, "WindowType"), "Hann");
    EXPECT_EQ(Text(analyzer, "AxisColor"), "00000000");
    EXPECT_EQ(Text(analyzer, "GridColor"), "00000000");
    EXPECT_EQ(Text(Child(analyzer, "SmoothnessEnv"), "ENVPRESET"), "2");
    const std::vector<const YXMLItem*> prefilter = Children(Child(analyzer, "Prefiltering"), "Point");
    ASSERT_EQ(prefilter.size(), 2u);
    // A tolerance of 1e-15 allows a few units in the last place near 1.3 and about one near 4.3,
    // so the stored decimals must carry full double precision.
    EXPECT_NEAR(Number(*prefilter[0], "x"), kLog20, 1e-15);
    EXPECT_NEAR(Number(*prefilter[1], "x"), std::log10(20000.0), 1e-15);
    for (const YXMLItem* point : prefilter) EXPECT_EQ(Text(*point, "FlagsB"), "-115");
    const YXMLItem& ap0 = Child(analyzer, "AP0");
    EXPECT_EQ(Text(ap0, "Enabled"), "1");
    EXPECT_EQ(Text(ap0, "Peaks"), row.peaks ? "1" : "-");
    EXPECT_EQ(Text(ap0, "ShowColorValues"), row.peaks ? "1" : "-");

    const YXMLItem& saldrey = Child(settings, "Saldrey");
    EXPECT_EQ(Text(saldrey, "MaxAdaptionBars"), "4");
    EXPECT_EQ(Text(saldrey, "DisablePassNotch"), row.passNotch ? "1" : "-");
    EXPECT_EQ(Text(saldrey, "AdaptionAlgorithm"), "Default");
    EXPECT_EQ(Text(saldrey, "SourceAnalysisDefined"), "0");
    EXPECT_EQ(Text(saldrey, "TargetAnalysisDefined"), "0");
    EXPECT_EQ(ChildNames(saldrey), (std::vector<std::string>{"AdaptionFrequencyMin", "AdaptionFrequencyMax",
                                                            "SaldreyEnvelope", "TargetAnalysisEnvelope"}));
    EXPECT_EQ(Text(Child(saldrey, "SaldreyEnvelope"), "ENVPRESET"), "8");
    const std::vector<const YXMLItem*> target = Children(Child(saldrey, "TargetAnalysisEnvelope"), "Point");
    ASSERT_EQ(target.size(), 4u);
    // The four points lie at 20 Hz, 100 Hz, 1 kHz and 20 kHz. The two inner ones store no y at
    // all, which the dashes in the next table express.
    const double xs[] = {kLog20, 2.0, 3.0, std::log10(20000.0)};
    const char* ys[] = {"-20.0", "-", "-", "-40.0"};
    const char* flags[] = {"-115", "-116", "-116", "-115"};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(Number(*target[i], "x"), xs[i], 1e-15);
      EXPECT_EQ(Text(*target[i], "y"), ys[i]);
      EXPECT_EQ(Text(*target[i], "FlagsB"), flags[i]);
    }
  }
}

// Host parameter i + 1 is item "MultiParameter" + i.
TEST_F(FactoryStateTest, ThirtyMultiparametersWithTheirNamesGroupsAndModes) {
  struct Row {
    const char* name;
    const char* group;
    const char* mode;
    const char* valueMode;
  };
  // The row index is the item index. Names repeat across groups, with "100 Hz" in both "Bands" and
  // "Side / Mid", so only name and group together identify an item. A dash as group means that no
  // Group key is stored.
  const Row rows[30] = {
      {"Depth", "-", "Normal", "Percents"},
      {"Dark/Bright", "-", "Normal", "Percents (-100% to 100%)"},
      {"Magic", "-", "Normal", "Percents"},
      {"Output", "-", "Normal", "By first parameter"},
      {"Frequency", "Low cut", "Normal", "Expression"},
      {"Side kill", "Low cut", "Normal", "Expression"},
      {"Slope", "Low cut", "Banks", "By bank name"},
      {"Gain", "Low shelf", "Normal", "By first parameter"},
      {"Frequency", "Low shelf", "Banks", "By bank name"},
      {"100 Hz", "Bands", "Normal", "By first parameter"},
      {"200 Hz", "Bands", "Normal", "By first parameter"},
      {"400 Hz", "Bands", "Normal", "By first parameter"},
      {"800 Hz", "Bands", "Normal", "By first parameter"},
      {"1.6 kHz", "Bands", "Normal", "By first parameter"},
      {"3.2 kHz", "Bands", "Normal", "By first parameter"},
      {"6.4 kHz", "Bands", "Normal", "By first parameter"},
      {"12 kHz", "Bands", "Normal", "By first parameter"},
      {"Gain", "High shelf", "Normal", "By first parameter"},
      {"Frequency", "High shelf", "Banks", "By bank name"},
      {"100 Hz", "Side / Mid", "Normal", "By first parameter"},
      {"200 Hz", "Side / Mid", "Normal", "By first parameter"},
      {"400 Hz", "Side / Mid", "Normal", "By first parameter"},
      {"800 Hz", "Side / Mid", "Normal", "By first parameter"},
      {"1.6 kHz", "Side / Mid", "Normal", "By first parameter"},
      {"3.2 kHz", "Side / Mid", "Normal", "By first parameter"},
      {"6.4 kHz", "Side / Mid", "Normal", "By first parameter"},
      {"12 kHz", "Side / Mid", "Normal", "By first parameter"},
      {"AGC", "-", "Switch", "Percents"},
      {"Meter In", "-", "Meter", "By first parameter"},
      {"Meter Out", "-", "Meter", "By first parameter"},
  };
  EXPECT_EQ(Child(root, "MultiParameters").GetSubItemCount(), 30);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE("MultiParameter" + std::to_string(i));
    const YXMLItem& item = Multi(i);
    EXPECT_EQ(Text(item, "Name"), rows[i].name);
    EXPECT_EQ(Text(item, "Group"), rows[i].group);
    EXPECT_EQ(Text(item, "Mode"), rows[i].mode);
    EXPECT_EQ(Text(item, "ValueMode"), rows[i].valueMode);
    EXPECT_EQ(Text(item, "Speed"), "0.0");
  }
}

TEST_F(FactoryStateTest, NoItemStoresAValueSoEachStartsAtItsDefault) {
  // A dash here means that the Value key is absent. The defaults checked below include one item,
  // "Dark/Bright", that stores no default either.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Text(Multi(i), "Value"), "-") << i;
  EXPECT_EQ(Text(Multi(0), "DefaultValue"), "1.0");
  EXPECT_EQ(Text(Multi(2), "DefaultValue"), "0.2");
  EXPECT_EQ(Text(Multi(27), "DefaultValue"), "0.0");
  EXPECT_EQ(Text(Multi(1), "DefaultValue"), "-");
}

TEST_F(FactoryStateTest, LinksNameTheirTargetsInOrder) {
  // Link names count parameters from 1 while these rows count items from 0. "MultiParameters -
  // Param 3" is thus item 2, "Magic", and "Quenfold 1 - Param 9" is item 8 of that plug-in's own
  // list, the low shelf gain.
  const std::vector<std::pair<int, std::vector<std::string>>> rows = {
      {0,
       {"Quenfold 1 - Param 2", "Pellary 1 - Dry/Wet", "Equalizer 1 - Dry/Wet", "Side - Dry/Wet",
        "MultiParameters - Param 3 - Parameter 1 MaxValue", "MS Mid - Dry/Wet", "MS Side - Dry/Wet",
        "MultiParameters - Param 5 - Parameter 1 MaxValue", "MultiParameters - Param 6 - Parameter 1 MaxValue"}},
      {1, {"Pellary 1 - EQ 1 - Gain 1", "Pellary 1 - EQ 2 - Gain 2"}},
      {2, {"Magic - Dry/Wet", "Magic - Bypass"}},
      {3, {"Quenfold 1 - Param 1"}},
      {4, {"Pellary 1 - High-pass"}},
      {5, {"Side - High-pass"}},
      {6, {"Pellary 1 - High-pass type", "Side - High-pass type"}},
      {7, {"Quenfold 1 - Param 9"}},
      {8, {"Quenfold 1 - Param 10"}},
      {17, {"Quenfold 1 - Param 13"}},
      {18, {"Quenfold 1 - Param 14"}},
      {27, {"AGC 1 - Bypass"}},
      {28, {"Side - Meters - In dB"}},
      {29, {"Quenfold 1 - Meters - Out dB"}},
  };
  auto targets = [&](int i) {
    std::vector<std::string> out;
    for (const YXMLItem* link : Children(Multi(i))) {
      // Every child of an item must be a link, so the children are fetched without a name filter.
      // The check is not fatal because GoogleTest's fatal checks cannot be used in a function that
      // returns a value.
      EXPECT_EQ(link->GetName(), YString("Parameter"));
      out.push_back(Text(*link, "ParameterName"));
    }
    return out;
  };
  for (const auto& [i, expected] : rows) EXPECT_EQ(targets(i), expected) << i;
  // Bands 2 to 9 cover items 9 to 16 and 19 to 26. For b = 2 these are the two "100 Hz" items:
  // item 9 drives EQ 2 of "Equalizer 1", item 19 drives EQ 2 of both MS equalizers. With the 14
  // rows above, all 30 items are covered.
  for (int b = 2; b <= 9; ++b) {
    const std::string n = std::to_string(b);
    EXPECT_EQ(targets(7 + b), std::vector<std::string>{"Equalizer 1 - EQ " + n + " - Gain " + n});
    EXPECT_EQ(targets(17 + b),
              (std::vector<std::string>{"MS Mid - EQ " + n + " - Gain " + n, "MS Side - EQ " + n + " - Gain " + n}));
  }
}

// A link's item read as the multiparameter store reads it; no plug-in resolves the target.
double MapLink(const YXMLItem& item, const YMultiParameter& owner, double source) {
  // The target reads from a copy, so the const item in the fixture's tree stays out of its reach.
  YXMLItem copy;
  copy.Assign(item);
  YMultiParameterTarget target(nullptr);
  target.Store(YStoreContext{0, &copy}, owner);
  return target.Map(source);
}

TEST_F(FactoryStateTest, EverySideMidItemMovesMidAndSideApart) {
  // A bare owner without a parent is enough, as it is only handed to the target while the link is
  // read.
  YMultiParameter owner(nullptr, 0);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(Text(Multi(19 + k), "Name"));
    const std::vector<const YXMLItem*> links = Children(Multi(19 + k), "Parameter");
    ASSERT_EQ(links.size(), 2u);
    // The sign of the change from 0.25 to 0.75 gives the direction of a link without fixing its
    // range. Link 0 belongs to "MS Mid" and must rise, link 1 to "MS Side" and must fall.
    const double midUp = MapLink(*links[0], owner, 0.75) - MapLink(*links[0], owner, 0.25);
    const double sideUp = MapLink(*links[1], owner, 0.75) - MapLink(*links[1], owner, 0.25);
    EXPECT_GT(midUp, 0.0);
    EXPECT_LT(sideUp, 0.0);
    // Both start at the middle: the gains sit at 0 dB.
    EXPECT_DOUBLE_EQ(MapLink(*links[0], owner, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(MapLink(*links[1], owner, 0.5), 0.5);
  }
}

TEST_F(FactoryStateTest, BankLinksCarryOneDoublePerBank) {
  struct Row {
    int item;
    int link;
    std::vector<double> values;
  };
  // The number of values in a row also sets how many doubles are read. The two links of item 6
  // hold different curves for the same five slopes, and the two meter items carry four equal
  // values although they are not in "Banks" mode.
  const std::vector<Row> rows = {
      {6, 0, {0.12, 0.212, 0.304, 0.336, 0.444}}, {6, 1, {0.156, 0.212, 0.304, 0.372, 0.44}},
      {8, 0, {0, 0.228, 0.42, 0.732, 1}},         {18, 0, {0, 0.096, 0.34, 0.5, 0.636, 0.824, 1}},
      {28, 0, {0.5, 0.5, 0.5, 0.5}},              {29, 0, {0.5, 0.5, 0.5, 0.5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    const YXMLItem& link = *Children(Multi(row.item), "Parameter")[static_cast<std::size_t>(row.link)];
    EXPECT_EQ(Text(link, "ExtRes"), "1");
    // Exact comparison works because the doubles are stored in binary and never pass through
    // decimal text.
    EXPECT_EQ(Doubles(link, static_cast<std::int32_t>(row.values.size())), row.values);
  }
  const std::vector<std::string> slopes = {"6 dB/oct", "12 dB/oct", "24 dB/oct", "36 dB/oct", "48 dB/oct"};
  const std::vector<std::string> low = {"30 Hz", "75 Hz", "200 Hz", "320 Hz", "450 Hz"};
  const std::vector<std::string> high = {"1.5 kHz", "3 kHz", "5 kHz", "8 kHz", "10 kHz", "13 kHz", "16 kHz"};
  // Bank names are numbered from 0, and their count must match BankCount. It also matches the
  // number of doubles in the links of the same item: five for items 6 and 8, seven for item 18.
  for (const auto& [item, names] : {std::pair{6, slopes}, std::pair{8, low}, std::pair{18, high}}) {
    EXPECT_EQ(Text(Multi(item), "BankCount"), std::to_string(names.size()));
    for (std::size_t b = 0; b < names.size(); ++b)
      EXPECT_EQ(Text(Multi(item), ("BankName" + std::to_string(b)).c_str()), names[b]);
  }
}

TEST_F(FactoryStateTest, HelpTextsOfTheFirstTwentyEightItems) {
  const char* hz[] = {"100", "200", "400", "800", "1600", "3200", "6400", "12000"};
  for (int i = 0; i < 28; ++i) {
    const std::string info = Text(Multi(i), "Info");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The text itself is printed on failure.
    EXPECT_EQ(info.rfind("<name>", 0), 0u) << i << ": " << info;
    EXPECT_NE(info.find("</name>"), std::string::npos) << i;
  }
  // Item 9 + k and item 19 + k belong to the same band. The help text spells out plain Hz, so the
  // item named "1.6 kHz" must mention 1600 Hz.
  for (int k = 0; k < 8; ++k) {
    const std::string name = Text(Multi(9 + k), "Name");
    EXPECT_EQ(Text(Multi(9 + k), "Info"), "<name>" + name + "</name> controls the gain of the filter affecting "
                                          "frequencies around " + hz[k] + " Hz.");
    EXPECT_NE(Text(Multi(19 + k), "Info").find(std::string("around ") + hz[k] + " Hz"), std::string::npos) << k;
  }
  // Guards against a dropped zero in the 12 kHz text. The correct "12000 Hz" does not contain the
  // searched string, because another 0 follows the 1200.
  EXPECT_EQ(Text(Multi(26), "Info").find("1200 Hz"), std::string::npos);
  // These help texts refer to other items by name, "Side kill" being item 5 and "AGC" item 27, so
  // renaming one of those items also means changing the text here.
  EXPECT_NE(Text(Multi(6), "Info").find("<reference>Side kill</reference>"), std::string::npos);
  EXPECT_NE(Text(Multi(3), "Info").find("<reference>AGC</reference>"), std::string::npos);
  for (int i = 28; i < 30; ++i) EXPECT_EQ(Text(Multi(i), "Info"), "-");
}

TEST_F(FactoryStateTest, QuenfoldCarriesTwentyFourOwnMultiparameters) {
  const YXMLItem& list = Child(Settings("Quenfold 1"), "MultiParameters");
  ASSERT_EQ(list.GetSubItemCount(), 24);
  struct Row {
    const char* name;
    const char* group;
    std::vector<std::string> links;
  };
  // Row n is item n and "Param" n + 1 in link names. The outer multiparameters drive Param 1, 2,
  // 9, 10, 13 and 14, so these places must not move. Rows with an empty list must have no links at
  // all.
  const std::vector<Row> rows = {
      {"Input", "Globals", {"Input gain"}},
      {"Dry/wet", "Globals", {"Dry/Wet"}},
      {"Saturation", "Globals", {}},
      {"Analog", "Globals", {}},
      {"High-pass", "Globals", {}},
      {"Low-pass", "Globals", {}},
      {"*", "Peak filters", {}},
      {"x", "Peak filters", {}},
      {"Gain", "Low shelf", {"EQ 1 - Gain 1"}},
      {"Frequency", "Low shelf", {"EQ 1 - Frequency 1", "EQ 1 - Q 1"}},
      {"*", "Peak filters", {}},
      {"x", "Peak filters", {}},
      {"Gain", "High shelf", {"EQ 6 - Gain 6", "EQ 9 - Gain 9"}},
      {"Frequency",
       "High shelf",
       {"EQ 6 - Frequency 6", "EQ 9 - Frequency 9", "EQ 6 - Q 6", "EQ 9 - Q 9"}},
      {"Gain 1", "Peak filters", {}},
      {"Frequency 1", "Peak filters", {}},
      {"Gain 2", "Peak filters", {}},
      {"Frequency 2", "Peak filters", {}},
      {"Q 2", "Peak filters", {}},
      {"Gain 3", "Peak filters", {}},
      {"Frequency 3", "Peak filters", {}},
      {"Q 3", "Peak filters", {}},
      {"Gain 4", "Peak filters", {}},
      {"Frequency 4", "Peak filters", {}},
  };
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const YXMLItem& item = Child(list, ("MultiParameter" + std::to_string(n)).c_str());
    SCOPED_TRACE("Param " + std::to_string(n + 1));
    EXPECT_EQ(Text(item, "Name"), rows[n].name);
    EXPECT_EQ(Text(item, "Group"), rows[n].group);
    std::vector<std::string> links;
    for (const YXMLItem* link : Children(item, "Parameter")) links.push_back(Text(*link, "ParameterName"));
    EXPECT_EQ(links, rows[n].links);
  }
  const YXMLItem& input = *Children(Child(list, "MultiParameter0"), "Parameter")[0];
  EXPECT_EQ(Text(input, "Value"), "0.25");
  EXPECT_EQ(Text(input, "MaxValue"), "0.75");
  EXPECT_EQ(Text(Child(list, "MultiParameter1"), "DefaultValue"), "1.0");
  // This equals bank 1 of root item 8, "75 Hz", which drives this parameter. The 0.636 below is
  // likewise bank 4 of root item 18, "10 kHz". The root banks and these stored values have to
  // change together.
  EXPECT_EQ(Text(Child(list, "MultiParameter9"), "Value"), "0.228");
  EXPECT_EQ(Text(Child(list, "MultiParameter13"), "Value"), "0.636");
  // Item 12 drives the gains of EQ 6 and EQ 9, and the second of these two links is the one that
  // carries the Invert key.
  EXPECT_EQ(Text(*Children(Child(list, "MultiParameter12"), "Parameter")[1], "Invert"), "1");
}

// The shelf frequencies the stored band points hold are the ones their multiparameters' banks give
// at the stored values, so loading the multiparameters keeps the points where they are.
TEST_F(FactoryStateTest, QuenfoldShelfBanksReachTheStoredPoints) {
  const YXMLItem& list = Child(Settings("Quenfold 1"), "MultiParameters");
  const std::vector<const YXMLItem*> points = Points("Quenfold 1");
  struct Row {
    const char* item;
    int link;
    int banks;
    double value;
    double target;
  };
  // Scales a point's X to the 0 to 1 range of a link, with 20 Hz at 0 and 20 kHz at 1. The first
  // point gives (2.316941 - 1.301030) / 3 = 0.338637. The q used by the next helper is compared as
  // stored, without scaling.
  const auto frequency = [&](int point) { return (Number(*points[static_cast<std::size_t>(point)], "X") - kLog20) / 3.0; };
  const auto width = [&](int point) { return Number(*points[static_cast<std::size_t>(point)], "q"); };
  // The link index follows the order in the link lists: for item 13 both frequencies come before
  // both q values. Points count from 0 here, so EQ 6 is point 5 and EQ 9 is point 8.
  const Row rows[] = {
      {"MultiParameter9", 0, 5, 0.228, frequency(0)},  {"MultiParameter9", 1, 5, 0.228, width(0)},
      {"MultiParameter13", 0, 7, 0.636, frequency(5)}, {"MultiParameter13", 1, 7, 0.636, frequency(8)},
      {"MultiParameter13", 2, 7, 0.636, width(5)},     {"MultiParameter13", 3, 7, 0.636, width(8)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.item) + " link " + std::to_string(row.link));
    const YXMLItem& link = *Children(Child(list, row.item), "Parameter")[static_cast<std::size_t>(row.link)];
    const std::vector<double> banks = Doubles(link, row.banks);
    // Banks may repeat a value but must not fall, so turning the parameter up never moves its
    // target back.
    for (std::size_t b = 1; b < banks.size(); ++b) EXPECT_GE(banks[b], banks[b - 1]);
    // The banks are spread evenly over 0 to 1 with straight lines between them. A value of 0.228
    // over 5 banks gives 0.912, which is 91.2 percent of the way from bank 0 to bank 1. A value of
    // 0.636 over 7 banks gives 3.816, between banks 3 and 4. Values must stay below 1, since the
    // formula also reads bank k + 1.
    const double q = row.value * (row.banks - 1);
    const auto k = static_cast<std::size_t>(q);
    EXPECT_NEAR(banks[k] + (banks[k + 1] - banks[k]) * (q - static_cast<double>(k)), row.target, 1e-9);
  }
}

TEST_F(FactoryStateTest, OtherRootChildren) {
  EXPECT_EQ(AttributesOf(Child(root, "Controllers")),
            (std::vector<std::pair<std::string, std::string>>{
                {"CurrentPresetID", "KelvoryFactory"}, {"DoNotLoadFromPresets", "1"}, {"SingleChannel", "0"}}));
  const YXMLItem& preset = Child(root, "ActivePreset");
  EXPECT_EQ(Text(preset, "Edit"), "0");
  EXPECT_EQ(ChildNames(preset), (std::vector<std::string>{"CategoryItemInfo", "CategoryState", "Current", "APPreset"}));
  // The same five categories in the same order are expected twice, in the preset itself and in its
  // "Current" child.
  const std::vector<std::string> categories = {"Purpose", "Instrument", "Type", "Character", "Flags"};
  EXPECT_EQ(ChildNames(Child(preset, "CategoryState")), categories);
  const YXMLItem& current = Child(preset, "Current");
  // The name must be present but empty. The dash as fallback makes a missing attribute fail this
  // check, since it would come back as a text that is not empty.
  EXPECT_TRUE(current.GetAttributeString("Name", YString("-")).IsEmpty());
  EXPECT_EQ(ChildNames(Child(current, "CategoryState")), categories);
  EXPECT_EQ(Text(Child(root, "Arp"), "Rate"), "2");
  EXPECT_EQ(ChildNames(Child(root, "Arp")), std::vector<std::string>{"MatrixPreset"});
  EXPECT_EQ(Text(Child(Child(Child(root, "Meters2"), "WidthM"), "Source"), "Prefiltering"), "0");
}

TEST(FactoryStateBlob, EachLoadFillsItsOwnTree) {
  YXMLItem first;
  YXMLItem second;
  LoadFactoryState(first);
  LoadFactoryState(second);
  // Removes "Plugins", the first of the six root children, from one tree only. If the two loads
  // shared any items, the second tree would lose it too, and both checks below would notice.
  first.GetFirstSubItem()->Delete();
  EXPECT_EQ(second.GetSubItemCount(), 6);
  EXPECT_NE(second.Compare(first), 0);
}

}  // namespace

}  // namespace factory_state_test
