/*
 * Right-clicks a knob bound to a plug-in parameter in a headless editor and checks the menu that
 * opens, the choice it runs and the help box. A modal runner stands in for the modal loop: it is
 * handed the control about to run modally, inspects it and returns the tag a user would have
 * picked. The runner, the modified-click option and the caption content maker are global state, so
 * the code puts them back after use. The last test checks the conversion of mark-up to plain text
 * by itself, without an editor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "foundation/system/YGlobalOptions.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/menus/YParameterMenuPopup.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/richtext/YRichTextParagraph.h"
#include "gui/controls/standard/YInformationViewer.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/controls/standard/YTextViewer.h"
#include "plugin/parameters/YFormattedParameter.h"

namespace {

// A plug-in with one host row, "Gain" at 0.9 (default 0.25), shown by a control of its editor.
class GainPlugin final : public EditorPlugin {
 public:
  explicit GainPlugin(const YPluginCreationInfo& info) : EditorPlugin(info) {
    // Emptying the list first leaves "Gain" as the one row, which SetUp asserts before it makes
    // the editor.
    parameterList.Clear();
    gain.SetupContinuousParameter(this, YString("Gain"), YString(), YString("<name>Gain</name> sets the level.<p>In dB."));
    // The default differs from the starting 0.9, so a reset is visible in value.
    gain.Value.Default = 0.25;
  }
  void CreateParameterGroups() override { YAudioPluginBase::CreateParameterGroups(); }
  YPluginEditorRoot* CreateEditorRoot(void* parent, const YString& name) override {
    // The base call has to come first, because the knob takes made as its parent.
    YPluginEditorRoot* root = EditorPlugin::CreateEditorRoot(parent, name);
    knob = new YControl(made, YString("Knob"));
    // RightClickKnob presses at 20, 20, which must stay inside this rectangle.
    knob->Place({10, 10}, {40, 40});
    BindParameterToControl(gain, *knob);
    return root;
  }

  double value = 0.9;
  // Bound to value, so value is declared, and therefore initialized, before it. The tests read the
  // effect of a menu choice straight from value.
  YFormattedParameter gain{value};
  YControl* knob = nullptr;
};

class ParameterMenuPopupTest : public HeadlessEditorTest {
 protected:
  void SetUp() override {
    HeadlessEditorTest::SetUp();
    // The host's interface owns the plug-in.
    plugin = new GainPlugin(CreationInfoFor(fakeModule));
    host.SetPlugin(plugin, YString("VST3"));
    ASSERT_EQ(plugin->GetRowCount(), 1);
    ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
    plugin_calls::ShowEditorIn(*plugin, reinterpret_cast<void*>(backend->AddForeignWindow()));
  }
  void TearDown() override {
    // The runners capture locals of the test body by reference, so none may outlive its test.
    SetModalRunner(nullptr);
    GetGlobalOptions().modifiedRightClick = false;
    plugin->DestroyPluginWindow();
    HeadlessEditorTest::TearDown();
  }
  // A right press and release on the knob, with the modifier keys given.
  void RightClickKnob(std::uint8_t modifiers = 0) { RightClick(*plugin->made, 20, 20, modifiers); }

  SizeRecordingInterface host;
  GainPlugin* plugin = nullptr;
};

// The closed menu has to be the first case: both cases share one plug-in, and after the reset
// value is 0.25 and could no longer show that 0.9 was left alone.
TEST_F(ParameterMenuPopupTest, ARightClickOnABoundControlOffersItsMenuAndRunsTheChoice) {
  struct Case {
    std::int32_t chosen;
    double value;
  };
  // Closed without a choice: nothing; "Default value": the default.
  for (const Case c : {Case{-1, 0.9}, Case{YParameterMenu::kDefaultValueTag, 0.25}}) {
    std::vector<std::string> rows;
    SetModalRunner([&](YControl& modal) {
      // The reference cast throws if something other than the popup menu runs modally.
      auto& menu = dynamic_cast<YPopupMenu&>(modal);
      for (std::int32_t row = 0; row < menu.GetItemCount(); ++row) {
        rows.push_back(Printable(menu.GetMenuItem(row)->GetHelpText()));
      }
      return c.chosen;
    });
    RightClickKnob();
    EXPECT_EQ(rows, (std::vector<std::string>{"Resets the parameter to its default value.",
                                              "Displays information about the parameter."}));
    EXPECT_DOUBLE_EQ(plugin->value, c.value) << c.chosen;
  }
}

TEST_F(ParameterMenuPopupTest, HelpOpensOverTheEditorAsTheFormattedDocument) {
  // The first run of the document's first paragraph, or "plain: " and the shown text.
  std::vector<std::string> shown;
  SetModalRunner([&](YControl& modal) -> std::int32_t {
    // One click enters the runner twice: first with the menu, where the help tag is returned, then
    // with the box which that choice opens.
    if (dynamic_cast<YPopupMenu*>(&modal) != nullptr) return YParameterMenu::kHelpTag;
    auto& box = dynamic_cast<YInformationViewer&>(modal);
    EXPECT_EQ(box.GetOwnerWindow(), plugin->made);
    const YCaptionRef& caption = box.GetViewer()->GetText()->GetCaption(nullptr, {});
    const auto* painter = dynamic_cast<const YRichTextCaptionPainter*>(caption.Get().Painter.Get());
    if (painter == nullptr) {
      shown.push_back("plain: " + Printable(YCaption::GetText(caption)));
      return 0;
    }
    const auto& heading = dynamic_cast<const YRichTextParagraph&>(*painter->GetDocument().GetChildren().front());
    const YRichTextRun& run = heading.runs.front();
    // Text, font and colour index are joined so that one string comparison covers all three, as in
    // "Gain/4/2".
    shown.push_back(Printable(run.text) + "/" + std::to_string(run.font) + "/" + std::to_string(run.colorIndex));
    return 0;
  });
  // The editor's GUI module installed the rich text: the help is a document, its label a large red heading.
  RightClickKnob();
  // Without a maker the box shows the mark-up's plain text.
  YCaptionContentMaker* maker = SetCaptionContentMaker(nullptr);
  RightClickKnob();
  // The maker is global, so the one the setter handed back is restored for later tests.
  SetCaptionContentMaker(maker);
  EXPECT_EQ(shown, (std::vector<std::string>{"Gain/4/2", "plain: " + Printable(YString::FromLatin1("Gain sets the level.\nIn dB."))}));
}

TEST_F(ParameterMenuPopupTest, WithTheModifiedOptionOnlyAModifiedClickOpensTheMenu) {
  std::int32_t opened = 0;
  // Counts the openings and answers -1, a menu closed without a choice, so no command follows.
  SetModalRunner([&](YControl&) { return ++opened, -1; });
  GetGlobalOptions().modifiedRightClick = true;
  RightClickKnob();
  EXPECT_EQ(opened, 0);
  RightClickKnob(YInputEvent::kControl);
  EXPECT_EQ(opened, 1);
}

TEST(MarkupAsPlainText, DropsTagsBreaksParagraphsAndDecodesEntities) {
  struct Case {
    const char* markup;
    const char* text;
  };
  // The edge cases: a leading <p> adds no line break, an unknown entity such as &x; stays as
  // written, a tagset block leaves nothing, and an unclosed tag drops the rest of the text, so
  // "cut <unclosed" becomes "cut " with its space.
  const Case cases[] = {
      {"<name>Gain</name> sets <b>it</b>.", "Gain sets it."},
      {"<p>First<p>Second<br/>Third", "First\nSecond\nThird"},
      {"a &lt; b &amp;&amp; c &gt; d &quot;e&quot; &apos;f&apos; &x;", "a < b && c > d \"e\" 'f' &x;"},
      {"<tagset name=\"name\"><l1><cred></tagset>Help", "Help"},
      {"cut <unclosed", "cut "},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printable(MarkupAsPlainText(YString::FromLatin1(c.markup))), Printable(YString::FromLatin1(c.text)))
        << c.markup;
  }
}

}  // namespace
