/*
 * Checks how a product instance resolves module names and what a loaded state tree leaves in its
 * grid. The name test asks FindModuleInfo directly. The tree tests build a YXMLItem by hand, pass
 * it to LoadState, then read the cells back through Grid and the message boxes through the
 * DialogSink. The fixture is built anew for each test, so messages add up only within one test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "plugin/modular/YModularProcessor.h"
#include "settings/ProductFixture.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"

namespace custom_plugin_modules_test {

namespace {

// A missing kind becomes the text "null", so a failed lookup shows as a plain mismatch and can
// itself be expected.
std::string FoundKind(const CustomPlugin& plugin, const YString& name) {
  const YModuleDescriptor* kind = plugin.FindModuleInfo(name);
  return kind == nullptr ? std::string("null") : Printable(kind->fullName);
}

// "lane,position kind" of every occupied cell.
std::vector<std::string> Grid(const CustomPlugin& plugin) {
  // Position is the outer loop, so cells come out row by row: lane 3 of position 0 stands before
  // lane 0 of position 1, although the text puts the lane first.
  std::vector<std::string> cells;
  for (std::int32_t y = 0; y < YAudioPluginModular::kPositionCount; ++y) {
    for (std::int32_t x = 0; x < YAudioPluginModular::kLaneCount; ++x) {
      if (const YAudioPluginModular::Processor* processor = plugin.GetCell({x, y})) {
        cells.push_back(std::to_string(x) + "," + std::to_string(y) + " " +
                        Printable(processor->GetModuleKind().fullName));
      }
    }
  }
  return cells;
}

TEST(ProductModules, EarlierModuleNamesFindTheirKindsInAnyCase) {
  const auto plugin = ReadyProduct();
  struct Row {
    const char* earlier;
    const char* kind;
  };
  const Row rows[] = {{"Orvinth", "PellarixEx"}, {"Saldrey", "Equalizer"}, {"YAGC", "AGC"}};
  // The count matches the rows above, so an alias added without a row here fails the test.
  EXPECT_EQ(plugin->aliases.GetCount(), 3);
  for (const Row& row : rows) {
    const std::string name = row.earlier;
    std::string lower = name, upper = name;
    // tolower and toupper are undefined for negative values, hence the step through unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& spelling : {name, lower, upper}) {
      EXPECT_EQ(FoundKind(*plugin, YString::FromLatin1(spelling.c_str())), row.kind) << spelling;
    }
  }
  // Tamrow's trees are chains of their own; no name is no kind.
  EXPECT_EQ(FoundKind(*plugin, YString("Tamrow")), "null");
  EXPECT_EQ(FoundKind(*plugin, YString()), "null");
  // The kinds' own names still come first.
  EXPECT_EQ(FoundKind(*plugin, YString("Pellary")), "Pellarix");
  EXPECT_EQ(FoundKind(*plugin, YString("Eq")), "Equalizer");
}

class ProductModuleTrees : public ::testing::Test {
 protected:
  // Declared before the plug-in, so it is built first and destroyed last.
  DialogSink dialogs;
  std::unique_ptr<CustomPlugin> plugin = ReadyProduct();
};

TEST_F(ProductModuleTrees, ASingleModuleTreeUnderAnEarlierNameLoadsAsItsKind) {
  ASSERT_FALSE(Grid(*plugin).empty());  // the factory chain, replaced by each load
  YXMLItem saldrey("Saldreysettings");
  LoadState(*plugin, saldrey);
  EXPECT_EQ(Grid(*plugin), std::vector<std::string>{"0,1 Equalizer"});
  const YAudioPluginModular::Processor& equalizer = *plugin->GetCell({0, 1});
  EXPECT_EQ(equalizer.inputIndex[0], -1);
  EXPECT_EQ(equalizer.inputIndex[1], 5);  // its side-chain input reads the last lane
  EXPECT_EQ(Printable(equalizer.GetPlugin()->GetName()), "Saldrey");

  YXMLItem orvinth("Orvinthsettings");
  LoadState(*plugin, orvinth);
  // The second load goes into the same plug-in, so a single cell here also shows that the
  // Equalizer from the first load is gone.
  EXPECT_EQ(Grid(*plugin), std::vector<std::string>{"0,1 PellarixEx"});
  // The list keeps growing across loads: one message for each of the two.
  EXPECT_EQ(dialogs.Get(),
            (std::vector<std::string>{"Modular with incorrect settings.", "Modular with incorrect settings."}));
}

TEST_F(ProductModuleTrees, ATamrowTreeLoadsNoModuleEvenWithAChainInside) {
  YXMLItem tamrow("Tamrowsettings");
  YXMLItem& stored = *tamrow.AddSubItem(YString("Plugins"))->AddSubItem(YString("Plugin"));
  for (const char* key : {"X", "Y"}) {
    // The coordinates are stored as integers and the name as text, which describes an AGC in cell
    // 0,0. The empty grid expected below shows that this entry is passed over and that the factory
    // chain does not stay either.
    YVariant zero;
    zero.SetInt32(0);
    stored.SetAttribute(YString::FromLatin1(key), zero);
  }
  YVariant name;
  name.SetString(YString("AGC"));
  stored.SetAttribute(YString("Name"), name);
  LoadState(*plugin, tamrow);
  EXPECT_EQ(Grid(*plugin), std::vector<std::string>{});
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{"Modular with incorrect settings."});
}

}  // namespace

}  // namespace custom_plugin_modules_test
