/*
 * Drives YProductGUIEditor::BuildGUI with small XML definitions and checks what the build leaves
 * behind: placements, children, the chosen variant and the error text. A test calls Open, which
 * parses the XML into a plugin, stores a GUI index and then creates the editor. CreateEditorRoot
 * runs the build there and keeps the message of a thrown YException, so a test can inspect a
 * half-built editor. The index has to be stored and the background image registered before the
 * editor is created, because the build depends on both.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "EditorTestSupport.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Makes a plain control of the item's size for every multiparameter item, so that the build's
// own steps show; a type "nested" runs the build again from inside it.
class RecordingProductEditor final : public YProductGUIEditor {
 public:
  using YProductGUIEditor::YProductGUIEditor;
  Created CreateParameterControl(const ControlItem& control) override {
    // An empty result is accepted by the build: the item gets no placement and raises no error,
    // and the items after it are still built.
    if (control.type.CompareNoCase(YString("skip")) == 0) return {};
    // The inner BuildGUI must return at once. If it started over, it would reach this same item
    // again and recurse without end.
    if (control.type.CompareNoCase(YString("nested")) == 0) {
      sawBusy = IsBuilding();
      BuildGUI();
    }
    auto* made = new SizedControl(this, control.target);
    // Used when an item gives no size. Right and bottom are inclusive, so 7 by 5 at 10,20 ends at
    // 10+7-1=16 and 20+5-1=24.
    made->content = {7, 5};
    return {made, nullptr};
  }
  // Reached for a target that is not a number, such as "undo", whatever the item's type says. Only
  // the target is recorded, and the empty result means no placement.
  Created CreateCommandControl(const ControlItem& control) override {
    commands.push_back(Printable(control.target));
    return {};
  }

  struct SizedControl final : YControl {
    using YControl::YControl;
    void GetContentSize(std::int32_t& width, std::int32_t& height) override {
      width = content.width;
      height = content.height;
    }
    YSize content;
  };
  std::vector<std::string> commands;
  bool sawBusy = false;
};

class DefinitionPlugin final : public EditorPlugin {
 public:
  DefinitionPlugin(const YPluginCreationInfo& info, const std::string& xml) : EditorPlugin(info) {
    YMemoryStream stream;
    // The stream is attached to the caller's string, which must stay alive until ReadXML has
    // finished; both happen inside this constructor.
    stream.Attach(xml.data(), static_cast<std::int64_t>(xml.size()));
    EXPECT_TRUE(definition.ReadXML(stream));
    // Three multiparameters make 1 to 3 the valid targets. The error rows rely on this count, as
    // it appears in their messages.
    CreateMultiParameters(3);
  }
  YPluginEditorRoot* CreateEditorRoot(void*, const YString& name) override {
    // Assigned before the build starts, so the tests can still reach the editor when BuildGUI
    // throws.
    editor = new RecordingProductEditor(nullptr, name, *this, definition);
    try {
      editor->BuildGUI();
    } catch (const YException& error) {
      failure = reinterpret_cast<const char*>(error.GetMessage().ToCharBuffer(true).GetData());
    }
    return editor;
  }
  YXMLItem definition;
  RecordingProductEditor* editor = nullptr;
  // Stays empty when the build ends without a YException, which is how the tests recognise
  // success.
  std::string failure;
};

class ProductGUIBuild : public HeadlessEditorTest {
 protected:
  void SetUp() override {
    HeadlessEditorTest::SetUp();
    // One background per test under its own name: the repository is the process's.
    static int serial = 0;
    backgroundName = "buildbg" + std::to_string(++serial);
    GetGlobalImageRepository().Add(YString::FromLatin1(backgroundName.c_str()), backgrounds.Make(200, 100));
  }
  // Puts rootKeys into the root tag as raw attribute text and body between the tags. A null
  // background selects the image registered by SetUp, while a name given here is used as it
  // stands.
  DefinitionPlugin& Open(const std::string& body, const std::string& rootKeys = "", const char* background = nullptr,
                         std::int32_t storedIndex = 0) {
    const std::string xml = "<plugin Background=\"" + std::string(background ? background : backgroundName.c_str()) +
                            "\" " + rootKeys + ">" + body + "</plugin>";
    auto* plugin = new DefinitionPlugin(CreationInfoFor(fakeModule), xml);
    plugins.emplace_back(plugin);
    YXMLItem configuration{YString("Configuration")};
    YVariant value;
    value.SetInt32(storedIndex);
    // Written on each call, also for the default 0, so a test states its index rather than relying
    // on what the configuration held.
    configuration.SetAttribute(YHashedName("GUI"), value);
    YAudioPlugin::WriteGlobalConfiguration(plugin, configuration);
    // Succeeds even for a definition that fails to build, since CreateEditorRoot catches the
    // YException and still returns the editor.
    EXPECT_TRUE(plugin_calls::CreateEditor(*plugin));
    return *plugin;
  }
  std::string backgroundName;
};

TEST_F(ProductGUIBuild, ErrorsAreWrappedAndWhatCameBeforeStays) {
  struct Row {
    const char* badItem;
    const char* message;
  };
  // Targets count from 1 and the message shows the index from 0, so '4' is reported as 3 and '0'
  // as -1. A missing type or target leaves a gap in the text, hence the double space.
  const Row rows[] = {
      {"<control pos=\"10,20\"/>",
       "Error loading control  of type .\n\nError: Control at position 10,20 has no target."},
      {"<control type=\"slider\" target=\"\" pos=\"3;4\"/>",
       "Error loading control  of type slider.\n\nError: Control at position 3,4 has no target."},
      {"<control target=\"4\" type=\"switch\"/>",
       "Error loading control 4 of type switch.\n\nError: Control attached to multiparameter 3 by specifying '4' (mp "
       "count is 3)."},
      {"<control target=\"0\"/>",
       "Error loading control 0 of type .\n\nError: Control attached to multiparameter -1 by specifying '0' (mp count "
       "is 3)."},
      {"<control target=\"-2\"/>",
       "Error loading control -2 of type .\n\nError: Control attached to multiparameter -3 by specifying '-2' (mp "
       "count is 3)."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.badItem);
    // The bad item sits between two good ones and a third: two placements prove that the earlier
    // controls stay and that the build stops at the error.
    DefinitionPlugin& plugin =
        Open(std::string("<control target=\"1\" pos=\"1,2\"/><control target=\"3\"/>") + row.badItem +
             "<control target=\"2\"/>");
    EXPECT_EQ(plugin.failure, row.message);
    ASSERT_EQ(plugin.editor->GetPlacements().size(), 2u);
    EXPECT_EQ(plugin.editor->GetChildren().size(), 2u);
    // The busy flag has to be cleared on the throwing path too, or a later BuildGUI would return
    // without doing anything.
    EXPECT_FALSE(plugin.editor->IsBuilding());
  }
}

TEST_F(ProductGUIBuild, AMissingBackgroundComesBeforeAnyControlUnwrapped) {
  DefinitionPlugin& plugin = Open("<control target=\"1\"/>", "", "nosuchbackground");
  EXPECT_EQ(plugin.failure, "Main image is not available.");
  EXPECT_TRUE(plugin.editor->GetChildren().empty());
  EXPECT_FALSE(plugin.editor->IsBuilding());
}

TEST_F(ProductGUIBuild, PlacementSizesTextTargetsCommandsAndSorting) {
  DefinitionPlugin& plugin = Open(
      "<control target=\"1\" pos=\"10,20\" sortindex=\"5\"/>"
      "<control target=\"2\" pos=\"30;40\" size=\"50;60\"/>"
      "<control type=\"Text\" pos=\"1,1\"/>"
      "<control type=\"text\" target=\"9\" pos=\"2,2\"/>"
      "<control type=\"skip\" target=\"3\"/>"
      "<control target=\"undo\" type=\"anything\"/>"
      "<control target=\"3\" pos=\"x\" sortindex=\"-1\"/>");
  EXPECT_EQ(plugin.failure, "");
  // Placements keep document order while the children are sorted. The skipped item and the command
  // add nothing, so seven items give five placements.
  const auto& placements = plugin.editor->GetPlacements();
  ASSERT_EQ(placements.size(), 5u);
  const auto rect = [&](std::size_t i) {
    const YControlPlacement& r = placements[i];
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  EXPECT_EQ(rect(0), "10,20,16,24");
  EXPECT_EQ(rect(1), "30,40,79,99");
  EXPECT_EQ(rect(2), "1,1,7,5");  // text without a target: no multiparameter, no error
  EXPECT_EQ(rect(3), "2,2,8,6");  // text with one out of range: the same
  // A position that cannot be read falls back to 0,0.
  EXPECT_EQ(rect(4), "0,0,6,4");
  EXPECT_EQ(plugin.editor->commands, (std::vector<std::string>{"undo"}));
  // Sorted by sort index, stably: -1 first, 5 last.
  const auto& children = plugin.editor->GetChildren();
  ASSERT_EQ(children.size(), 5u);
  EXPECT_EQ(children.front(), placements[4].control);
  EXPECT_EQ(children.back(), placements[0].control);
}

TEST_F(ProductGUIBuild, ABuildStartedDuringABuildReturnsAtOnce) {
  DefinitionPlugin& plugin = Open("<control target=\"1\" type=\"nested\"/><control target=\"2\"/>");
  EXPECT_TRUE(plugin.editor->sawBusy);
  EXPECT_EQ(plugin.editor->GetPlacements().size(), 2u);
  EXPECT_FALSE(plugin.editor->IsBuilding());
}

TEST_F(ProductGUIBuild, TheVariantFollowsTheStoredIndexModuloTheCount) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  struct Row {
    const char* count;
    std::int32_t stored;
    std::int32_t index;
    std::size_t controls;  // GUI1 has two, the root one
  };
  // The remainder keeps the sign of the stored index: 3 % 2 is 1 and picks GUI1, -1 % 2 is -1 and
  // uses the root's controls. With count 2147483647 the lowest value also leaves -1.
  const Row rows[] = {
      {"2", 0, 0, 1}, {"2", 3, 1, 2}, {"2", -1, -1, 1}, {"2", 4, 0, 1}, {"2", kHighest, 1, 2}, {"2", kLowest, 0, 1},
      {"2147483647", kLowest, -1, 1},
      // A count below 1 has only the first variant, whatever the file holds.
      {"0", 3, 0, 1}, {"-1", kLowest, 0, 1}, {"-2", 3, 0, 1}, {"-2147483648", kLowest, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.count) + " " + std::to_string(row.stored));
    DefinitionPlugin& plugin = Open(
        "<control target=\"1\"/><GUI1 Background=\"" + backgroundName +
            "\"><control target=\"1\"/><control target=\"2\"/></GUI1>",
        std::string("GUICount=\"") + row.count + "\"", nullptr, row.stored);
    EXPECT_EQ(plugin.failure, "");
    EXPECT_EQ(plugin.editor->GetGUIIndex(), row.index);
    EXPECT_EQ(plugin.editor->GetPlacements().size(), row.controls);
  }
}

// Positions and sizes past what a rectangle can hold are held to 2^24 pixels either way, a
// negative size to nothing; the editor lays them out like any other.
TEST_F(ProductGUIBuild, HostilePositionsAndSizesAreHeldWithinReach) {
  struct Row {
    const char* item;
    const char* rect;
  };
  // Position and size are limited separately, then added: 16777216 + 16777216 - 1 = 33554431. A
  // size of -5 becomes 0, so at left 3 the right edge is 3 + 0 - 1 = 2, one before the left.
  const Row rows[] = {
      {"pos=\"2147483647,-2147483648\"", "16777216,-16777216,16777222,-16777212"},
      {"pos=\"-2147483648,5\" size=\"2147483647;3\"", "-16777216,5,-1,7"},
      {"pos=\"0,0\" size=\"2147483647,2147483647\"", "0,0,16777215,16777215"},
      {"pos=\"16777216,16777216\" size=\"2147483647,2147483647\"", "16777216,16777216,33554431,33554431"},
      {"pos=\"3,4\" size=\"-5,-2147483648\"", "3,4,2,3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    DefinitionPlugin& plugin = Open(std::string("<control target=\"1\" ") + row.item + "/>");
    EXPECT_EQ(plugin.failure, "");
    const auto& placements = plugin.editor->GetPlacements();
    ASSERT_EQ(placements.size(), 1u);
    const YControlPlacement& r = placements[0];
    EXPECT_EQ(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                  std::to_string(r.bottom),
              row.rect);
    // Lays the extreme rectangles out at twice the 200 by 100 background; an empty or far-off one
    // must not yield a negative control size.
    plugin.editor->SetSize({400, 200});
    plugin.editor->UpdatePlacement();
    const YSize placed = r.control->GetSize();
    EXPECT_GE(placed.width, 0);
    EXPECT_GE(placed.height, 0);
  }
}

}  // namespace
