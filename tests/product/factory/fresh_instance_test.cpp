/*
 * Tests what a newly made product instance holds: its processors, band points, host names and
 * default values, and whether its state survives saving and loading. Tests build on a fixture that
 * makes one instance through construction and AfterCreate, with message boxes captured in a
 * process-wide list. Save and Load move state between an instance and a tree, and the tests
 * compare trees, or for the golden test the serialized bytes. Tests that need further instances
 * make them the same way, so all start from the same point.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/MessageBox.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YParameterBase.h"
#include "product/CustomPlugin.h"
#include "product/FactoryState.h"
#include "product/ProductDefinition.h"
#include "product/ProductHostNames.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "support/GoldenImages.h"
#include "support/StringPrinting.h"

namespace fresh_instance_test {

namespace {

// The list is a function-local static because the presenter lambda captures nothing and must reach
// it by name.
std::vector<std::string>& Shown() {
  static std::vector<std::string> texts;
  return texts;
}

// Records the message boxes while it lives.
class RecordingPresenter {
 public:
  RecordingPresenter() {
    // Clearing comes before the presenter is installed, so texts left by an earlier test cannot
    // count against this one. The destructor leaves the list alone.
    Shown().clear();
    previous = SetMessageBoxPresenter([](const YString& text) { Shown().push_back(Printable(text)); });
  }
  ~RecordingPresenter() { SetMessageBoxPresenter(previous); }

 private:
  YMessageBoxPresenter previous;
};

// A product as an adapter leaves it once bound: constructed, then after-created.
std::unique_ptr<CustomPlugin> FreshInstance() {
  // Built once, and it lives until the process ends, so it outlasts the instances the tests make
  // from it.
  static const YPluginCreationInfo info{nullptr, YString("Kelvory"), YString("Kelvory")};
  auto plugin = std::make_unique<CustomPlugin>(info);
  plugin->AfterCreate();
  return plugin;
}

// Save and Load go through the same StoreLock call and differ only in the context's first field;
// the tree is passed by address, and a save fills it in place.
void Save(CustomPlugin& plugin, YXMLItem& root) {
  YAudioPlugin::StoreLock(plugin, YStoreContext{YStoreContext::kSaving, &root});
}

void Load(CustomPlugin& plugin, YXMLItem& root) { YAudioPlugin::StoreLock(plugin, YStoreContext{0, &root}); }

// Finds a host parameter by its full name. A negative row means no such name; it throws because a
// reference cannot report a miss, and gtest turns the exception into a failure of that test.
YParameterBase& Row(CustomPlugin& plugin, const char* name) {
  const std::int32_t row = plugin.FindParameter(YString::FromLatin1(name));
  if (row < 0) throw std::runtime_error(std::string("no host parameter ") + name);
  return *plugin.GetHostRowParameter(row);
}

class FreshInstanceTest : public ::testing::Test {
 protected:
  // Declared before the plugin, so it is recording while the instance is made and is still in
  // place while the instance is destroyed. Swapping the two members would lose those messages.
  RecordingPresenter presenter;
  std::unique_ptr<CustomPlugin> plugin = FreshInstance();
};

TEST_F(FreshInstanceTest, RunsTheEightProcessorsOfLaneZero) {
  struct Row {
    std::int32_t position;
    const char* fullName;
    const char* kind;
  };
  const Row rows[] = {{0, "Side", "Pellarix"},       {1, "Pellary 1", "Pellarix"}, {2, "Magic", "Pellarix"},
                      {4, "Equalizer 1", "Equalizer"}, {6, "MS Mid", "Equalizer"},   {7, "MS Side", "Equalizer"},
                      {10, "Quenfold 1", "Quenfold"},  {12, "AGC 1", "AGC"}};
  std::vector<std::int32_t> occupied;
  // Each occupied cell becomes lane * 100 + position: lane 0, position 12 gives 12, while lane 1,
  // position 0 would give 100. The expected list therefore also demands that the other lanes are
  // empty.
  for (std::int32_t lane = 0; lane < YAudioPluginModular::kLaneCount; ++lane)
    for (std::int32_t position = 0; position < YAudioPluginModular::kPositionCount; ++position)
      if (plugin->GetCell({lane, position}) != nullptr) occupied.push_back(lane * 100 + position);
  EXPECT_EQ(occupied, (std::vector<std::int32_t>{0, 1, 2, 4, 6, 7, 10, 12}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fullName);
    // The cast gives null for an empty cell as well as for a cell of another type, and the
    // assertion stops the test before the pointer is used.
    auto* processor = dynamic_cast<YAudioPluginModular::Processor*>(plugin->GetCell({0, row.position}));
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(Printable(processor->fullName), row.fullName);
    EXPECT_EQ(Printable(processor->GetModuleKind().fullName), row.kind);
  }
  auto* agc = dynamic_cast<YAudioPluginModular::Processor*>(plugin->GetCell({0, 12}));
  ASSERT_NE(agc, nullptr);
  EXPECT_EQ(agc->maskIn, 3u);
  EXPECT_EQ(agc->inputIndex[1], 1);
  for (std::uint8_t enabled : plugin->laneEnabled) EXPECT_EQ(enabled, 1);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the text begins with the prefix. Other messages do not fail this check.
  for (const std::string& text : Shown()) EXPECT_NE(text.rfind("Module not found: ", 0), 0u) << text;
}

// Looks only at the direct children of "Plugins" and returns the first match, or null when the
// list or the name is absent.
const YXMLItem* FindProcessor(const YXMLItem& root, const YString& fullName) {
  const YXMLItem* plugins = root.FindSubItem(YString("Plugins"));
  for (const YXMLItem* item = plugins != nullptr ? plugins->GetFirstSubItem() : nullptr; item != nullptr;
       item = item->GetNext()) {
    if (item->GetAttributeString(YString("FullName"), YString()) == fullName) return item;
  }
  return nullptr;
}

// The modules read the factory's band points and keep them where they are: the multiparameters
// that drive some of them start where the points are.
TEST_F(FreshInstanceTest, EveryProcessorKeepsTheFactoryBandPoints) {
  YXMLItem factory;
  LoadFactoryState(factory);
  YXMLItem saved("Kelvory");
  Save(*plugin, saved);
  for (const YXMLItem* item = factory.FindSubItem(YString("Plugins"))->GetFirstSubItem(); item != nullptr;
       item = item->GetNext()) {
    const YString fullName = item->GetAttributeString(YString("FullName"), YString());
    SCOPED_TRACE(Printable(fullName));
    const YXMLItem* graph = item->FindSubItem(YString("PluginSettings"))->FindSubItem(YString("Graph"));
    // A factory processor without a graph has no points to compare and is passed over.
    if (graph == nullptr) continue;
    const YXMLItem* stored = FindProcessor(saved, fullName);
    const YXMLItem* settings = stored != nullptr ? stored->FindSubItem(YString("PluginSettings")) : nullptr;
    const YXMLItem* storedGraph = settings != nullptr ? settings->FindSubItem(YString("Graph")) : nullptr;
    // Equal counts let the loop below walk both lists in step while testing only the factory
    // pointer for null. A mismatch is recorded and skipped, so the remaining processors are still
    // checked.
    if (storedGraph == nullptr || storedGraph->GetSubItemCount() != graph->GetSubItemCount()) {
      ADD_FAILURE() << "the stored bands are not the factory's";
      continue;
    }
    const YXMLItem* point = graph->GetFirstSubItem();
    const YXMLItem* kept = storedGraph->GetFirstSubItem();
    for (int n = 1; point != nullptr; ++n, point = point->GetNext(), kept = kept->GetNext()) {
      const double x = StringToDouble(point->GetAttributeString(YString("X"), YString()));
      EXPECT_NEAR(StringToDouble(kept->GetAttributeString(YString("X"), YString("0"))), x, 1e-9) << "point " << n;
      // Both sides read with the same fallback, so a point that omits the attribute equals one
      // that spells out the default, here "Peak" and below "1".
      EXPECT_EQ(Printable(kept->GetAttributeString(YString("type"), YString("Peak"))),
                Printable(point->GetAttributeString(YString("type"), YString("Peak"))))
          << "point " << n;
      EXPECT_EQ(Printable(kept->GetAttributeString(YString("Enabled"), YString("1"))),
                Printable(point->GetAttributeString(YString("Enabled"), YString("1"))))
          << "point " << n;
    }
  }
}

TEST_F(FreshInstanceTest, HostParametersOneToThirtyAreTheProductsMultiparameters) {
  // Makes sure rows 0 to 29 exist before they are read. Rows count from zero and the failure
  // message from one, so row 0 is reported as host parameter 1.
  ASSERT_GT(plugin->GetRowCount(), 30);
  for (std::int32_t row = 0; row < 30; ++row)
    EXPECT_EQ(Printable(plugin->GetParameterName(row, false)), kProductHostNames[row]) << "host parameter " << row + 1;
}

TEST_F(FreshInstanceTest, MultiparametersStartAtTheirDefaults) {
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(0), 1.0);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(1), 0.5);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(2), 0.2);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(27), 0.0);
}

TEST_F(FreshInstanceTest, SavedLoadedIntoAnotherAndSavedAgainGivesTheSameTree) {
  YXMLItem first("Kelvory");
  Save(*plugin, first);
  const std::unique_ptr<CustomPlugin> other = FreshInstance();
  Load(*other, first);
  YXMLItem second("Kelvory");
  Save(*other, second);
  EXPECT_EQ(first.Compare(second), 0);
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// The YBX bytes of a fresh instance's state are those stored: how a save writes the tree may get
// faster, but what a host keeps of a state must not move by a byte. KELVORY_WRITE_GOLDENS=1 stores
// them anew, on purpose only.
TEST_F(FreshInstanceTest, ItsSavedTreeIsTheStoredBytes) {
  YXMLItem root("Kelvorysettings");
  Save(*plugin, root);
  YMemoryStream stream;
  root.SaveToStream(stream, false);
  // The length is passed explicitly because the stream is binary and may contain zero bytes.
  const std::string saved(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  const std::filesystem::path stored = GoldenImages::GoldenFolder() / "fresh_instance_state.ybx";
  // A regenerating run overwrites the stored file and returns before any comparison, so it checks
  // nothing about the bytes.
  if (GoldenImages::Regenerating()) {
    std::ofstream(stored, std::ios::binary) << saved;
    return;
  }
  std::ifstream file(stored, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as empty, so this also catches a missing golden and prints
  // its path.
  ASSERT_FALSE(expected.empty()) << stored;
  // With both ends given, the search stops at the shorter sequence. If 100 saved bytes are a
  // prefix of 120 stored ones, the reported offset is 100 and the sizes show the difference.
  const auto [at, unused] = std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end());
  EXPECT_TRUE(saved == expected) << saved.size() << " bytes saved, " << expected.size() << " stored, first difference at "
                                 << (at - saved.begin());
  EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// The compiled-in definition and factory state are read once for the process and copied into each
// instance: what one instance does to its definition reaches no later one, and each later one
// starts from the same trees.
TEST_F(FreshInstanceTest, EachInstanceStartsFromTheCompiledTreesAsTheFirstDid) {
  YXMLItem firstSaved("Kelvory");
  Save(*plugin, firstSaved);
  // The reference state is saved before these edits. They touch the root's children, the root's
  // attributes and a child's attributes, so a tree shared at either level would show up in a later
  // instance.
  YXMLItem& changed = plugin->state->definition;
  changed.AddSubItem(YString("added"));
  changed.SetAttributeString("resetonpreset", YShortString("1"));
  changed.GetFirstSubItem()->SetAttributeString("added", YShortString("1"));
  // The second round matters because it follows the load that ends the first: anything that load
  // changed in shared state would show in the next instance.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::unique_ptr<CustomPlugin> later = FreshInstance();
    YXMLItem definition;
    LoadProductDefinition(definition);
    EXPECT_EQ(later->state->definition.Compare(definition), 0);
    YXMLItem saved("Kelvory");
    Save(*later, saved);
    EXPECT_EQ(saved.Compare(firstSaved), 0);
    // A load changes nothing of the shared factory state either.
    Load(*later, saved);
  }
  EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// Each Side / Mid item drives the gain of one band in "MS Mid" and "MS Side".
TEST_F(FreshInstanceTest, EverySideMidItemMovesMidAndSideApart) {
  for (std::int32_t k = 0; k < 8; ++k) {
    // Item 19 drives band 2 and item 26 drives band 9. For k = 0 the rows are "MS Mid - EQ 2 -
    // Gain 2" and "MS Side - EQ 2 - Gain 2".
    const std::int32_t band = k + 2;
    const std::string suffix = " - EQ " + std::to_string(band) + " - Gain " + std::to_string(band);
    SCOPED_TRACE("band " + std::to_string(band));
    YMultiParameter& item = *plugin->GetMultiParameter(19 + k);
    const auto turn = [&](double x) {
      item.SetValue(x);
      // A failed assertion inside the lambda leaves only the lambda; the loop goes on.
      ASSERT_TRUE(item.Update(false, true));
    };
    YParameterBase& mid = Row(*plugin, ("MS Mid" + suffix).c_str());
    YParameterBase& side = Row(*plugin, ("MS Side" + suffix).c_str());
    turn(0.25);
    const double midLow = mid.GetNormalized();
    const double sideLow = side.GetNormalized();
    turn(0.75);
    // Only the direction between 0.25 and 0.75 is tested: mid must rise and side must fall, by
    // whatever amount.
    const double midUp = mid.GetNormalized() - midLow;
    const double sideUp = side.GetNormalized() - sideLow;
    EXPECT_GT(midUp, 0.0);
    EXPECT_LT(sideUp, 0.0);
    // Puts the item at its middle, so the next band is not measured with this one still turned up.
    turn(0.5);
  }
}

}  // namespace

}  // namespace fresh_instance_test
