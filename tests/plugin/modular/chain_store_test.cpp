/*
 * Checks how a modular plug-in's chain goes to and from an XML tree. Tests build a plug-in from
 * the fixture, fill its grid or parse literal XML, pass the tree through StoreLock in one
 * direction, then compare the grid as text together with lane switches, dialogs and load messages.
 * The fixture's module kinds are shared by the plug-ins, so a plug-in's chain and module list have
 * to be emptied before it and the kinds go away. Parameterized suites cover the trees a load
 * accepts or reports, and when a load keeps existing modules instead of making new ones. The last
 * tests cover conversion of single-module trees and a truncated binary chunk.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/YStandInInterface.h"
#include "plugin/modular/YModularProcessor.h"
#include "storage/tree/YXMLItem.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"
#include "support/TreeText.h"
#include "support/GainModule.h"

namespace {

using Processor = YAudioPluginModular::Processor;

// Attaches the text's bytes, without the terminating zero, to a stream and reads them into the
// caller's root. Returning that same root lets the call stand as an argument of Load, so the root
// has to be a named object that outlives the load.
YXMLItem& ParsedInto(YXMLItem& root, const char* xml) {
  YMemoryStream stream;
  stream.Attach(xml, static_cast<std::int64_t>(std::char_traits<char>::length(xml)));
  root.ReadXML(stream);
  return root;
}

// Owns the module kinds and the plug-ins of a test. The raw descriptor pointers in registered stay
// owned by the GainKind members, and each plug-in's module list gets the same pointers.
class ChainStore : public ::testing::Test {
 protected:
  ChainStore() {
    for (GainKind* kind : {&pellarix, &quenfold, &agc}) registered.push_back(kind->descriptor.get());
  }
  ~ChainStore() override {
    // The destructor's body runs before members are destroyed, so plug-ins and descriptors both
    // still exist while the lists are emptied.
    for (auto& owned : plugins) ReleaseKinds(*owned);
  }

  YAudioPluginModular& MakePlugin(const char* name = "Kelvory") {
    // Each plug-in has its own heap allocation, so a reference returned earlier stays valid when a
    // later call makes the vector grow. The save test relies on this: it still reads source after
    // making copy.
    auto& plugin = *plugins.emplace_back(std::make_unique<YAudioPluginModular>(CreationInfoFor(module)));
    plugin.SetPluginName(YString::FromLatin1(name), YString("kv"));
    for (YModuleDescriptor* kind : registered) plugin.modules.Append(kind);
    return plugin;
  }
  static void ReleaseKinds(YAudioPluginModular& plugin) {
    // The chain goes first because its processors were made from descriptors in the list that is
    // emptied next.
    plugin.ClearChain();
    plugin.modules.Clear(true);
  }
  static void Load(YAudioPluginModular& plugin, YXMLItem& root) {
    // Flags of 0 make StoreLock read from the tree; with kSaving, as in Save, the same call writes
    // to it.
    YAudioPlugin::StoreLock(plugin, YStoreContext{0, &root});
  }
  static void Save(YAudioPluginModular& plugin, YXMLItem& root) {
    YAudioPlugin::StoreLock(plugin, YStoreContext{YStoreContext::kSaving, &root});
  }
  // Every occupied cell as "lane,position FullName", position by position, lane by lane.
  static std::vector<std::string> Grid(const YAudioPluginModular& plugin) {
    // Positions form the outer loop, so a cell at {2, 0} is listed before one at {0, 1}. Empty
    // cells answer null and are left out, which makes an empty vector mean an empty chain.
    std::vector<std::string> cells;
    for (std::int32_t y = 0; y < YAudioPluginModular::kPositionCount; ++y) {
      for (std::int32_t x = 0; x < YAudioPluginModular::kLaneCount; ++x) {
        if (Processor* processor = plugin.GetCell({x, y})) {
          cells.push_back(std::to_string(x) + "," + std::to_string(y) + " " + Printable(processor->fullName));
        }
      }
    }
    return cells;
  }
  static std::string LoadMessages(const YAudioPluginModular& plugin) {
    return Printable(plugin.GetSharedContexts()[1]->loadMessages);
  }

  // Members are destroyed in reverse order of declaration: the plug-ins go first, while the kinds,
  // module, dialog sink and timers are still there. Moving plugins further up would break that.
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  // The second name is what a saved item carries in its Name attribute (Pellarix). The third is
  // the base of generated full names (Pellary 1) and is also what a single-module root such as
  // YPellaryMultiBandsettings is matched by.
  GainKind pellarix{"Pell Eq", "Pellarix", "Pellary", 2};
  GainKind quenfold{"Quenfold", "Quenfold", "Quenfold", 1};
  GainKind agc{"AGC", "AGC", "AGC", 2};
  std::vector<YModuleDescriptor*> registered;
  std::vector<std::unique_ptr<YAudioPluginModular>> plugins;
};

// A round trip: the saved tree is inspected first, then loaded into a second plug-in whose grid,
// gains and lane switches have to equal the source's.
TEST_F(ChainStore, SavesDisabledLanesAndCellsInGridOrderAndLoadsTheSameGrid) {
  YAudioPluginModular& source = MakePlugin();
  // Made in another order than the store writes them.
  ModuleOf(*source.SetProcessor({0, 1}, *agc.descriptor)).gain = 3;
  source.SetProcessor({2, 0}, *quenfold.descriptor);
  ModuleOf(*source.SetProcessor({0, 0}, *pellarix.descriptor)).gain = 5;
  source.laneEnabled[3] = 0;
  YXMLItem saved(YString("Kelvorysettings"));
  Save(source, saved);

  std::vector<std::string> outputs;
  for (const YXMLItem* child = saved.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    // A reverse search limited to position 0 can match only at the start, so this is a prefix
    // test. It gathers the lane items without assuming where they stand among the other children.
    if (Printable(child->GetName()).rfind("Output", 0) == 0) outputs.push_back(TreeText(*child));
  }
  EXPECT_EQ(outputs, std::vector<std::string>{"Output3{Enabled=0}"});
  YXMLItem* list = saved.FindSubItem(YString("Plugins"));
  ASSERT_NE(list, nullptr);
  std::vector<std::string> written;
  for (const YXMLItem* item = list->GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    // An attribute that is absent reads as an empty string here, so it would show up as a
    // difference in the comparison below.
    written.push_back(Printable(item->GetName()) + " " + Printable(item->GetAttributeString(YString("X"), YString())) +
                      "," + Printable(item->GetAttributeString(YString("Y"), YString())) + " " +
                      Printable(item->GetAttributeString(YString("Name"), YString())));
  }
  // AGC was created first but is written last: the order follows the grid, position 0 before
  // position 1, not the order of creation.
  EXPECT_EQ(written, (std::vector<std::string>{"Plugin 0,0 Pellarix", "Plugin 2,0 Quenfold", "Plugin 0,1 AGC"}));

  YAudioPluginModular& copy = MakePlugin();
  copy.SetProcessor({5, 15}, *agc.descriptor);  // replaced by the load
  Load(copy, saved);
  EXPECT_EQ(Grid(copy), Grid(source));
  EXPECT_EQ(Grid(copy), (std::vector<std::string>{"0,0 Pellary 1", "2,0 Quenfold 1", "0,1 AGC 1"}));
  EXPECT_EQ(copy.laneEnabled, (std::array<std::uint8_t, 6>{1, 1, 1, 0, 1, 1}));
  // The gains show that each module's own settings travelled with its cell, which the grid text
  // alone would not reveal.
  EXPECT_EQ(ModuleOf(*copy.GetCell({0, 0})).gain, 5);
  EXPECT_EQ(ModuleOf(*copy.GetCell({0, 1})).gain, 3);
  EXPECT_EQ(copy.GetEntryCount(), 3);
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{});
  EXPECT_EQ(LoadMessages(copy), "");

  // All lanes enabled again: no "Output" item at all.
  copy.laneEnabled[3] = 1;
  YXMLItem again(YString("Kelvorysettings"));
  Save(copy, again);
  for (std::int32_t lane = 0; lane < 6; ++lane) {
    // Builds Output0 to Output5, one name for each lane, so a leftover item is reported with its
    // lane number.
    YString name("Output");
    name.Append(YString::FromLatin1(std::to_string(lane).c_str()));
    EXPECT_EQ(again.FindSubItem(name), nullptr) << lane;
  }
}

// One tree to load into a plug-in named Kelvory, with the grid and the messages expected from it.
struct LoadCase {
  const char* title;
  const char* xml;
  std::vector<std::string> grid;
  // What the presenter showed, in order; the load messages hold the same texts.
  std::vector<std::string> shown;
};

class ChainLoadFixtures : public ChainStore, public ::testing::WithParamInterface<LoadCase> {};

// Runs one LoadCase against a plug-in that already holds a module, so a case expecting an empty
// grid also proves that the old chain was removed.
TEST_P(ChainLoadFixtures, LoadsTheTreeAndReportsEveryMessage) {
  const LoadCase& row = GetParam();
  YAudioPluginModular& plugin = MakePlugin();
  plugin.SetProcessor({4, 4}, *agc.descriptor);  // never survives a load
  YXMLItem root;
  Load(plugin, ParsedInto(root, row.xml));
  EXPECT_EQ(Grid(plugin), row.grid);
  EXPECT_EQ(dialogs.Get(), row.shown);
  std::string joined;
  for (const std::string& text : row.shown) joined += (joined.empty() ? "" : "\\u000A\\u000A") + text;
  EXPECT_EQ(LoadMessages(plugin), joined);
  // The base store ran after the chain, whatever the chain did.
  EXPECT_EQ(plugin.GetSharedContexts()[1]->settingsVersion, 77);
}

// A missing X or a cell in lane 6, beyond the last lane 5, discards the whole chain, including
// valid items before it. An unknown name skips just its own item, and names match without regard
// to case, as agc shows. A full name already taken, again ignoring case, is replaced by a
// generated one: side becomes Pellary 1 next to Side. A root that names a module kind puts that
// one module at 0,1 but still reports the message. A root of another name is refused even when it
// holds a valid chain.
INSTANTIATE_TEST_SUITE_P(
    Trees, ChainLoadFixtures,
    ::testing::Values(
        LoadCase{"MissingX",
                 "<Kelvorysettings Version=\"77\"><Plugins><Plugin X=\"1\" Y=\"0\" Name=\"AGC\"/>"
                 "<Plugin Y=\"1\" Name=\"AGC\"/><Plugin X=\"2\" Y=\"2\" Name=\"AGC\"/></Plugins></Kelvorysettings>",
                 {},
                 {"Could not find required attribute (X)."}},
        LoadCase{"UnknownName",
                 "<Kelvorysettings Version=\"77\"><Plugins><Plugin X=\"0\" Y=\"0\" Name=\"Vanished\"/>"
                 "<Plugin X=\"1\" Y=\"0\" Name=\"agc\"/><Plugin X=\"2\" Y=\"0\" Name=\"Gone\"/></Plugins>"
                 "</Kelvorysettings>",
                 {"1,0 AGC 1"},
                 {"Module not found: Vanished", "Module not found: Gone"}},
        LoadCase{"DuplicateFullName",
                 "<Kelvorysettings Version=\"77\"><Plugins>"
                 "<Plugin X=\"0\" Y=\"0\" Name=\"AGC\" FullName=\"Side\"/>"
                 "<Plugin X=\"1\" Y=\"0\" Name=\"Pellarix\" FullName=\"side\"/>"
                 "<Plugin X=\"2\" Y=\"0\" Name=\"AGC\" FullName=\"SIDE\"/></Plugins></Kelvorysettings>",
                 {"0,0 Side", "1,0 Pellary 1", "2,0 AGC 1"},
                 {}},
        LoadCase{"ChainUnderBand0",
                 "<Kelvorysettings Version=\"77\"><band0><Output2 Enabled=\"0\"/><Plugins>"
                 "<Plugin X=\"2\" Y=\"3\" Name=\"Pellarix\"/></Plugins></band0></Kelvorysettings>",
                 {"2,3 Pellary 1"},
                 {}},
        LoadCase{"CellOutsideTheGrid",
                 "<Kelvorysettings Version=\"77\"><Plugins><Plugin X=\"0\" Y=\"0\" Name=\"AGC\"/>"
                 "<Plugin X=\"6\" Y=\"0\" Name=\"AGC\"/></Plugins></Kelvorysettings>",
                 {},
                 {"The chain has no such cell."}},
        LoadCase{"SingleModuleTree",
                 "<YPellaryMultiBandsettings Version=\"77\" Gain=\"7\"/>", {"0,1 Pellary 1"},
                 {"Modular with incorrect settings."}},
        LoadCase{"SingleModuleTreeWithFinalMB", "<YQuenfoldmb Version=\"77\"/>", {"0,1 Quenfold 1"},
                 {"Modular with incorrect settings."}},
        LoadCase{"UnknownSingleModule", "<YOtherProductsettings Version=\"77\"/>", {},
                 {"Modular with incorrect settings."}},
        LoadCase{"OwnTreeWithoutChain", "<YKelvory Version=\"77\"/>", {}, {"Modular with incorrect settings."}},
        LoadCase{"ForeignRootWithChain",
                 "<Tamrowsettings Version=\"77\"><Plugins><Plugin X=\"0\" Y=\"0\" Name=\"AGC\"/></Plugins>"
                 "</Tamrowsettings>",
                 {},
                 {"Modular with incorrect settings."}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.title); });

// An instance standing in for another while that one loads tells the user nothing of the chain it
// loads: the other one's load shows the same messages.
TEST_F(ChainStore, AStandInsLoadShowsNoMessage) {
  YStandInInterface standIn;
  auto* plugin = new YAudioPluginModular(CreationInfoFor(module));
  plugin->SetPluginName(YString("Kelvory"), YString("kv"));
  for (YModuleDescriptor* kind : registered) plugin->modules.Append(kind);
  standIn.SetPlugin(plugin, YString("VST3"));
  // Later contents are compared with this snapshot rather than with an empty list, so only
  // messages added by the loads count.
  const std::vector<std::string> before = dialogs.Get();
  // Each of these trees makes an ordinary plug-in show a message in the load cases above: an
  // unknown module, a missing X and a root without a chain.
  for (const char* xml : {"<Kelvorysettings Version=\"77\"><Plugins><Plugin X=\"0\" Y=\"0\" Name=\"Vanished\"/>"
                          "</Plugins></Kelvorysettings>",
                          "<Kelvorysettings Version=\"77\"><Plugins><Plugin Y=\"1\" Name=\"AGC\"/></Plugins>"
                          "</Kelvorysettings>",
                          "<YKelvory Version=\"77\"/>"}) {
    YXMLItem root;
    Load(*plugin, ParsedInto(root, xml));
    EXPECT_EQ(dialogs.Get(), before) << xml;
  }
  // Has to run before standIn leaves scope, while the plug-in can still be reached and the kinds
  // still exist.
  ReleaseKinds(*plugin);
}

// One list of chain items to load over a fixed chain of Pellary 1 at 0,0 and AGC 1 at 0,1.
struct ReuseCase {
  const char* title;
  const char* plugins;
  // Each cell as "lane,position FullName gain mark": mark 1 on a module the load kept.
  std::vector<std::string> cells;
};

class ChainReuse : public ChainStore, public ::testing::WithParamInterface<ReuseCase> {};

// A load keeps the modules only when its list names exactly the chain there is; their meters go
// back to rest as a new processor's start.
TEST_P(ChainReuse, KeepsTheModulesOnlyForTheSameChain) {
  const ReuseCase& row = GetParam();
  YAudioPluginModular& plugin = MakePlugin();
  // The tests set mark directly and no tree carries it, so after the load a 1 identifies the same
  // module object and a 0 a newly made one.
  ModuleOf(*plugin.SetProcessor({0, 0}, *pellarix.descriptor)).mark = 1;
  ModuleOf(*plugin.SetProcessor({0, 1}, *agc.descriptor)).mark = 1;
  // What a block or a host left in a meter.
  for (Processor* processor : {plugin.GetCell({0, 0}), plugin.GetCell({0, 1})}) {
    processor->GetMeter(Processor::InDecibels).SetNormalized(0.5);
    processor->GetMeter(Processor::In).SetNormalized(0.25);
  }
  YXMLItem root;
  const std::string xml = std::string("<Kelvorysettings Version=\"77\"><Plugins>") + row.plugins + "</Plugins></Kelvorysettings>";
  Load(plugin, ParsedInto(root, xml.c_str()));
  std::vector<std::string> cells;
  for (std::int32_t y = 0; y < YAudioPluginModular::kPositionCount; ++y) {
    for (std::int32_t x = 0; x < YAudioPluginModular::kLaneCount; ++x) {
      if (Processor* processor = plugin.GetCell({x, y})) {
        // The same walk as Grid, with gain and mark added, so a cell that was refilled cannot pass
        // for one that was kept.
        cells.push_back(std::to_string(x) + "," + std::to_string(y) + " " + Printable(processor->fullName) + " " +
                        std::to_string(ModuleOf(*processor).gain) + " " + std::to_string(ModuleOf(*processor).mark));
        // Kept or new, the meters start at rest.
        EXPECT_EQ(processor->GetMeter(Processor::InDecibels).GetEdited(), -80.0) << row.title;
        EXPECT_EQ(processor->GetMeter(Processor::In).GetEdited(), 1.0) << row.title;
      }
    }
  }
  EXPECT_EQ(cells, row.cells);
  EXPECT_EQ(plugin.GetEntryCount(), static_cast<std::int32_t>(row.cells.size()));
}

// Adjacent string literals join, so this can be put directly before further items. Its gain of 4
// arrives whether the module is kept or remade, which leaves the mark as the sole sign of reuse.
#define PELLARY_CELL "<Plugin X=\"0\" Y=\"0\" Name=\"Pellarix\" FullName=\"Pellary 1\"><PluginSettings Gain=\"4\"/></Plugin>"
// One difference anywhere remakes all modules, even the unchanged Pellary: another kind, another
// full name, a cell more or a cell less. NoFullName ends with the same AGC 1 but is still remade,
// because the list did not state that name. ACellTwice has two items, as many as the chain has
// modules, yet both name one cell, so the result is one new module.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChainReuse,
    ::testing::Values(
        ReuseCase{"SameChain", PELLARY_CELL "<Plugin X=\"0\" Y=\"1\" Name=\"AGC\" FullName=\"AGC 1\"/>",
                  {"0,0 Pellary 1 4 1", "0,1 AGC 1 0 1"}},
        ReuseCase{"OtherKind", PELLARY_CELL "<Plugin X=\"0\" Y=\"1\" Name=\"Quenfold\" FullName=\"AGC 1\"/>",
                  {"0,0 Pellary 1 4 0", "0,1 AGC 1 0 0"}},
        ReuseCase{"OtherFullName", PELLARY_CELL "<Plugin X=\"0\" Y=\"1\" Name=\"AGC\" FullName=\"Side\"/>",
                  {"0,0 Pellary 1 4 0", "0,1 Side 0 0"}},
        ReuseCase{"NoFullName", PELLARY_CELL "<Plugin X=\"0\" Y=\"1\" Name=\"AGC\"/>",
                  {"0,0 Pellary 1 4 0", "0,1 AGC 1 0 0"}},
        ReuseCase{"OneCellMore",
                  PELLARY_CELL "<Plugin X=\"0\" Y=\"1\" Name=\"AGC\" FullName=\"AGC 1\"/>"
                               "<Plugin X=\"2\" Y=\"0\" Name=\"AGC\" FullName=\"AGC 2\"/>",
                  {"0,0 Pellary 1 4 0", "2,0 AGC 2 0 0", "0,1 AGC 1 0 0"}},
        ReuseCase{"OneCellLess", PELLARY_CELL, {"0,0 Pellary 1 4 0"}},
        ReuseCase{"ACellTwice", PELLARY_CELL PELLARY_CELL, {"0,0 Pellary 1 4 0"}}),
    [](const ::testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.title); });
#undef PELLARY_CELL

// Converting a single-module tree hands the root itself to the module: it reads the root's Gain of
// 7 and sees the root's name. Its first input stays at -1 and its second is set to 5, the last of
// six lanes.
TEST_F(ChainStore, AConvertedModuleTakesTheWholeTreeAndItsSideChainReadsTheLastLane) {
  YAudioPluginModular& plugin = MakePlugin();
  YXMLItem root;
  Load(plugin, ParsedInto(root, "<YPellaryMultiBandsettings Gain=\"7\"/>"));
  Processor& processor = *plugin.GetCell({0, 1});
  EXPECT_EQ(ModuleOf(processor).gain, 7);
  EXPECT_EQ(ModuleOf(processor).loadedFrom, "YPellaryMultiBandsettings");
  EXPECT_EQ(processor.inputIndex[0], -1);
  EXPECT_EQ(processor.inputIndex[1], 5);
  EXPECT_EQ(plugin.laneEnabled, (std::array<std::uint8_t, 6>{1, 1, 1, 1, 1, 1}));

  YXMLItem one;
  Load(plugin, ParsedInto(one, "<YQuenfold/>"));
  EXPECT_EQ(plugin.GetCell({0, 1})->inputIndex[0], -1);
}

// The same kind of tree is refused in ForeignRootWithChain; here the plug-in's own name matches
// the root, so the chain loads silently.
TEST_F(ChainStore, AChainRootOfTamrowLoadsIntoAPluginOfThatName) {
  YAudioPluginModular& plugin = MakePlugin("Tamrow");
  YXMLItem root;
  Load(plugin, ParsedInto(root, "<Tamrowsettings><Plugins><Plugin X=\"0\" Y=\"0\" Name=\"AGC\"/></Plugins>"
                                "</Tamrowsettings>"));
  EXPECT_EQ(Grid(plugin), std::vector<std::string>{"0,0 AGC 1"});
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{});
}

TEST_F(ChainStore, ATreeOfThisPluginWithoutAChainLoadsNoModule) {
  // The root names the plug-in itself, although "Pellary" is also a module kind's identifier.
  YAudioPluginModular& plugin = MakePlugin("YPellary");
  // A lane is switched off beforehand to show that even a load that yields no module switches all
  // lanes back on.
  plugin.laneEnabled[2] = 0;
  YXMLItem root;
  Load(plugin, ParsedInto(root, "<YPellary/>"));
  EXPECT_EQ(Grid(plugin), std::vector<std::string>{});
  EXPECT_EQ(plugin.laneEnabled, (std::array<std::uint8_t, 6>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{"Modular with incorrect settings."});
  // The same tree in a plug-in of another name no longer means the plug-in itself, so it is
  // converted to a Pellary module at 0,1.
  YAudioPluginModular& other = MakePlugin("YOther");
  YXMLItem same;
  Load(other, ParsedInto(same, "<YPellary/>"));
  EXPECT_EQ(Grid(other), std::vector<std::string>{"0,1 Pellary 1"});
}

TEST_F(ChainStore, AnUnreadableChunkChangesNothing) {
  auto adapter = std::make_unique<MockInterface>();
  auto* plugin = new YAudioPluginModular(CreationInfoFor(module));
  for (YModuleDescriptor* kind : registered) plugin->modules.Append(kind);
  adapter->SetPlugin(plugin, YString("VST3"));
  plugin->SetProcessor({1, 2}, *agc.descriptor);
  YMemoryStream saved;
  ASSERT_TRUE(adapter->SaveSettings(saved));
  // The chunk is binary, so its length is taken from the stream; a zero byte would end a plain C
  // string early.
  std::string chunk(reinterpret_cast<const char*>(saved.GetData()), static_cast<std::size_t>(saved.GetSize()));
  // Half a chunk has to be rejected before the existing chain is touched, so the module at 1,2 is
  // still there afterwards.
  chunk.resize(chunk.size() / 2);
  EXPECT_FALSE(adapter->LoadSettings(chunk.data(), static_cast<std::int64_t>(chunk.size())));
  EXPECT_EQ(Grid(*plugin), std::vector<std::string>{"1,2 AGC 1"});
  // The whole chunk loads back.
  plugin->ClearChain();
  // The chain was emptied just before, so the module found next can come only from the chunk.
  EXPECT_TRUE(adapter->LoadSettings(saved.GetData(), saved.GetSize()));
  EXPECT_EQ(Grid(*plugin), std::vector<std::string>{"1,2 AGC 1"});
  ReleaseKinds(*plugin);
}

}  // namespace
