/*
 * Builds product editors from small XML definitions and checks what each control element turns
 * into: its class, the parameter it is bound to, the handlers it attaches and the size it is
 * placed at. The fixture registers a background image, wraps the control elements in a plugin
 * element and hands the text to a plug-in, which parses it on construction and gives the parsed
 * tree to the editor when the editor is created. Images must therefore be in the global
 * repository, and parameter modes set, before CreateEditor is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/binding/skinned/YSkinnedImage.h"
#include "gui/binding/skinned/YSkinnedNeedle.h"
#include "gui/binding/skinned/YSkinnedText.h"
#include "gui/binding/skinned/YSkinnedValueControl.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/controls/YImageMenuControl.h"
#include "gui/editors/plugin/controls/YImageSliderControl.h"
#include "gui/editors/plugin/controls/YImageSwitchControl.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"
#include "gui/editors/plugin/controls/YSetControl.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/tree/YXMLItem.h"

namespace {

// A plug-in whose editor is the product's own, built from a small definition.
class TypesPlugin final : public EditorPlugin {
 public:
  // Parses the definition once; each later CreateEditorRoot call builds from the same tree. A
  // parse failure is recorded by EXPECT_TRUE and construction goes on, since a fatal assertion
  // cannot be used in a constructor.
  TypesPlugin(const YPluginCreationInfo& info, const std::string& xml) : EditorPlugin(info) {
    YMemoryStream stream;
    stream.Attach(xml.data(), static_cast<std::int64_t>(xml.size()));
    EXPECT_TRUE(definition.ReadXML(stream));
    // Targets in the definition count from 1 and the parameters from 0, so targets "1" to "9" are
    // the indices 0 to 8.
    CreateMultiParameters(9);
  }
  YPluginEditorRoot* CreateEditorRoot(void*, const YString& name) override {
    editor = new YProductGUIEditor(nullptr, name, *this, definition);
    editor->BuildGUI();
    return editor;
  }
  YXMLItem definition;
  // The editor of the latest CreateEditorRoot call; each reopening replaces it.
  YProductGUIEditor* editor = nullptr;
};

class ProductControlTypes : public HeadlessEditorTest {
 protected:
  // Prepares a plug-in without opening its editor, so a test can still change parameters or count
  // handlers before it calls CreateEditor.
  TypesPlugin& Make(const std::string& controls) {
    // The image repository is global and outlives a single call, so each plug-in gets a background
    // name of its own: typesbg1, typesbg2 and so on.
    static int serial = 0;
    const std::string background = "typesbg" + std::to_string(++serial);
    GetGlobalImageRepository().Add(YString::FromLatin1(background.c_str()), backgrounds.Make(200, 100));
    auto* plugin = new TypesPlugin(CreationInfoFor(fakeModule),
                                   "<plugin Background=\"" + background + "\">" + controls + "</plugin>");
    plugins.emplace_back(plugin);
    return *plugin;
  }
  // The change and gesture handler counts of every multiparameter's Value.
  static std::vector<std::int32_t> HandlerCounts(TypesPlugin& plugin) {
    // Two entries per parameter, changes before gestures, so nine parameters give 18 numbers, and
    // comparing two such lists shows a handler gained or lost on one of them.
    std::vector<std::int32_t> counts;
    for (std::int32_t i = 0; i < plugin.GetMultiParameterCount(); ++i) {
      YParameter& value = plugin.GetMultiParameter(i)->Value;
      counts.push_back(value.ValueChangedEvent.GetHandlerCount());
      counts.push_back(value.GestureEvent.GetHandlerCount());
    }
    return counts;
  }
  // Looks through the direct children only and returns the first match, or null. Controls are
  // named by their target, so "4" finds the control for target 4 and an empty name the text
  // without a target.
  static YControl* ChildNamed(YControl& editor, const char* name) {
    for (YControl* child : editor.GetChildren())
      if (child->GetName() == YString::FromLatin1(name)) return child;
    return nullptr;
  }

  // The first nine elements follow their targets 1 to 9, which lets the class test use one index
  // for its row and its parameter. An empty type is the plain value control.
  static constexpr const char* kControls =
      "<control type=\"\" target=\"1\" pos=\"10,10\" size=\"20,20\"/>"
      "<control type=\"switch\" target=\"2\" pos=\"40,10\" size=\"20,20\"/>"
      "<control type=\"slider\" target=\"3\" pos=\"70,10\" size=\"20,40\"/>"
      "<control type=\"switch\" target=\"4\" pos=\"100,10\" size=\"20,20\"/>"
      "<control type=\"image\" target=\"5\" pos=\"10,50\" size=\"20,20\"/>"
      "<control type=\"needle\" target=\"6\" pos=\"40,50\" size=\"20,20\" center=\"50,60\" min=\"40,50\" "
      "max=\"60,50\"/>"
      "<control type=\"units\" target=\"7\" pos=\"70,50\" size=\"20,10\"/>"
      "<control type=\"set\" target=\"8\" pos=\"100,50\" size=\"20,10\" value=\"0.5\"/>"
      "<control type=\"menu\" target=\"9\" pos=\"10,80\" size=\"40,10\"/>"
      "<control type=\"text\" pos=\"130,50\" size=\"20,10\"/>";
};

TEST_F(ProductControlTypes, EachTypeMakesItsClassBoundToTheValueParameter) {
  TypesPlugin& plugin = Make(kControls);
  // Index 3 is target "4". The mode is set before the editor is made because the building of the
  // controls decides whether the switch is bound.
  plugin.GetMultiParameter(3)->Mode = YMultiParameter::Trigger;
  ASSERT_TRUE(plugin_calls::CreateEditor(plugin));
  YControl& editor = *plugin.editor;
  struct Row {
    const char* target;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    bool (*isClass)(YControl*);
    bool bound;
  };
  const Row rows[] = {
      {"1", [](YControl* c) { return dynamic_cast<YImageValueControl*>(c) != nullptr; }, true},
      {"2", [](YControl* c) { return dynamic_cast<YImageSwitchControl*>(c) != nullptr; }, true},
      {"3", [](YControl* c) { return dynamic_cast<YImageSliderControl*>(c) != nullptr; }, true},
      // A switch that only triggers is not bound.
      {"4", [](YControl* c) { return dynamic_cast<YImageSwitchControl*>(c) != nullptr; }, false},
      {"5", [](YControl* c) { return dynamic_cast<YSkinnedImage*>(c) != nullptr; }, true},
      {"6", [](YControl* c) { return dynamic_cast<YSkinnedNeedle*>(c) != nullptr; }, true},
      {"7", [](YControl* c) { return dynamic_cast<YSkinnedValueControl*>(c) != nullptr; }, true},
      // The set control holds the parameter itself.
      {"8", [](YControl* c) { return dynamic_cast<YSetControl*>(c) != nullptr; }, false},
      {"9", [](YControl* c) { return dynamic_cast<YImageMenuControl*>(c) != nullptr; }, true},
  };
  for (std::int32_t i = 0; i < 9; ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.target);
    YControl* control = ChildNamed(editor, row.target);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(row.isClass(control));
    // An unbound row expects null, so a control bound by mistake fails here just as one bound to
    // the wrong parameter does.
    EXPECT_EQ(GetBoundParameter(*control), row.bound ? &plugin.GetMultiParameter(i)->Value : nullptr);
  }
  EXPECT_TRUE(static_cast<YImageSwitchControl*>(ChildNamed(editor, "4"))->IsTrigger());
  // The needle's centre is read from its own position.
  const YPointF centre = static_cast<YSkinnedNeedle*>(ChildNamed(editor, "6"))->GetCentre();
  EXPECT_EQ(centre.x, 10.0);
  EXPECT_EQ(centre.y, 10.0);
  // A text without a target is made and bound to nothing.
  auto* text = dynamic_cast<YSkinnedText*>(ChildNamed(editor, ""));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(GetBoundParameter(*text), nullptr);
}

TEST_F(ProductControlTypes, ReopeningTheEditorLeavesTheHandlerCountsAsBefore) {
  TypesPlugin& plugin = Make(kControls);
  // Taken before an editor exists, so it is the state each closing has to return to.
  const std::vector<std::int32_t> before = HandlerCounts(plugin);
  for (std::int32_t round = 0; round < 30; ++round) {
    ASSERT_TRUE(plugin_calls::CreateEditor(plugin));
    // Shows that the open editor did attach handlers; without it the comparison after closing
    // would also pass for an editor that binds nothing.
    EXPECT_NE(HandlerCounts(plugin), before);
    // A change posted while the editor is open runs after it is gone.
    plugin.GetMultiParameter(0)->Value.SetNormalized(round % 2 == 0 ? 1.0 : 0.0);
    plugin.GetMultiParameter(0)->Value.PostValueChanged();
    plugin.DestroyPluginWindow();
    EXPECT_EQ(HandlerCounts(plugin), before);
  }
  // Runs the changes still queued now that the last editor is closed, so a posted change that
  // needs a control would meet a destroyed one here.
  GlobalEventQueue().ExecuteAll();
}

// Without "size" a control takes the size its template reads from its image: knobs square frames
// (unless "height" or "count" says otherwise), switches and command buttons one frame per state,
// two by default, however wide, a slider its handle's width and "height", an image its own size.
TEST_F(ProductControlTypes, WithoutSizeEachControlIsPlacedAtItsImagesSize) {
  // Registers a picture under the name the rows use in their "image" attribute.
  const auto image = [&](const char* name, std::int32_t width, std::int32_t height) {
    GetGlobalImageRepository().Add(YString::FromLatin1(name), backgrounds.Make(width, height));
  };
  image("sizeknob", 16, 64);
  image("sizewide", 20, 16);
  image("sizetall", 12, 30);
  image("sizehandle", 10, 6);
  struct Row {
    const char* item;
    YSize placed;
  };
  // The heights follow from the frames: "sizeknob" is 16 x 64, so its square frame is 16 x 16, and
  // a count of 8 gives 64 / 8 = 8. "sizewide" is 16 high, which makes 8 for two states and 4 for
  // four; "sizetall" gives 30 / 2 = 15. An explicit "size" overrides the image.
  const Row rows[] = {
      {"<control target=\"1\" image=\"sizeknob\"/>", {16, 16}},
      {"<control target=\"1\" image=\"sizeknob\" height=\"32\"/>", {16, 32}},
      {"<control target=\"1\" image=\"sizeknob\" count=\"8\"/>", {16, 8}},
      {"<control target=\"1\" image=\"sizeknob\" size=\"5,6\"/>", {5, 6}},
      {"<control type=\"switch\" target=\"2\" image=\"sizewide\"/>", {20, 8}},
      {"<control type=\"switch\" target=\"2\" image=\"sizetall\"/>", {12, 15}},
      {"<control type=\"switch\" target=\"2\" image=\"sizewide\" count=\"4\"/>", {20, 4}},
      {"<control target=\"bypass\" image=\"sizewide\"/>", {20, 8}},
      {"<control target=\"undo\" image=\"sizetall\"/>", {12, 15}},
      {"<control type=\"lock\" target=\"1,2\" image=\"sizewide\"/>", {20, 8}},
      {"<control type=\"slider\" target=\"3\" image=\"sizehandle\" height=\"40\"/>", {10, 40}},
      {"<control type=\"image\" target=\"5\" image=\"sizetall\"/>", {12, 30}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    // The first 8 characters of an item are "<control", so the position is inserted directly after
    // the element name. An item that began differently would be cut in the wrong place.
    TypesPlugin& plugin = Make(std::string(row.item).insert(8, " pos=\"3,4\""));
    ASSERT_TRUE(plugin_calls::CreateEditor(plugin));
    ASSERT_EQ(plugin.editor->GetPlacements().size(), 1u);
    const YControlPlacement& placed = plugin.editor->GetPlacements().front();
    EXPECT_EQ(placed.left, 3);
    EXPECT_EQ(placed.top, 4);
    // The edges of a placement are inclusive, hence the 1 added: a control 16 wide at 3 ends at
    // 18, and 18 - 3 + 1 is 16.
    EXPECT_EQ(placed.right - placed.left + 1, row.placed.width);
    EXPECT_EQ(placed.bottom - placed.top + 1, row.placed.height);
    plugin.DestroyPluginWindow();
  }
}

}  // namespace
