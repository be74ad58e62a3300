#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/binding/skinned/YSkinnedSwitch.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/help/HelpWindowText.h"
#include "gui/windows/YInputEvent.h"
#include "gui/editors/help/HelpDocument.h"
#include "plugin/base/YParameterMenu.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "support/ParsedHTMLPage.h"
#include "tests/product/skin/ProductEditorFixture.h"

namespace {

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Every control a user can point at: shown, enabled, of some size and not passing the mouse on.
void CollectPointable(YControl& control, std::vector<YControl*>& found) {
  for (YControl* child : control.GetChildren()) {
    const YSize size = child->GetSize();
    if (!child->IsVisibleInTree() || !child->IsEnabledInTree() || child->HasFlag(flags::kMouseTransparent) ||
        size.width <= 0 || size.height <= 0)
      continue;
    found.push_back(child);
    CollectPointable(*child, found);
  }
}

}  // namespace

// F1 over the middle of every control the editor shows reaches a control whose help names it, says
// what values it takes and tells how it is used: drags and clicks, or that it only shows a level.
TEST_F(ProductEditor, FOneOverEveryControlTellsWhatItDoesItsValuesAndHowItIsUsed) {
  YProductGUIEditor* editor = OpenShownAtOneHundredPercent();
  ASSERT_NE(editor, nullptr);
  std::vector<YControl*> pointable;
  CollectPointable(*editor, pointable);
  ASSERT_GT(pointable.size(), 60u);
  for (YControl* control : pointable) {
    const YPoint at = control->GetWindowPosition();
    const YPoint middle{at.x + control->GetSize().width / 2, at.y + control->GetSize().height / 2};
    YControl* reached = editor->GetDeepestControlAt(middle, false);
    ASSERT_NE(reached, nullptr);
    SCOPED_TRACE(Text(control->GetName()) + " reaches " + Text(reached->GetName()));
    YControl* owner = nullptr;
    const std::string body = Text(HelpWindowBody(*reached, owner));
    EXPECT_EQ(owner, reached);
    // The window F1 opens: the mark-up reads without an error and the window is shown.
    std::string title;
    HelpWindowText(reached, HelpTagSetPrelude(),
                   [&](YControl&, const YCaptionRef&, const YString& shown) { title = Text(shown); });
    EXPECT_EQ(title, "Help");
    EXPECT_TRUE(Has(body, "<name>")) << body;
    const bool meter = Has(body, "nothing can change it");
    EXPECT_NE(Has(body, "<control>"), meter) << body;
    // A control over a multiparameter (named by its number), and the graph, give the values or
    // their range; the command buttons' switches hold no values to give.
    const std::string name = Text(reached->GetName());
    const bool overMultiParameter = name.find_first_not_of("0123456789") == std::string::npos;
    if (overMultiParameter || name == "Bands") {
      EXPECT_TRUE(Has(body, "Range: <range>") || Has(body, "Values: <range>")) << body;
    }
  }
}

// What the texts say of values and use, for a table of the editor's controls: each kind's lines
// come from what that control does.
TEST_F(ProductEditor, EachControlsHelpGivesItsOwnValuesAndItsOwnUse) {
  YProductGUIEditor* editor = OpenShownAtOneHundredPercent();
  ASSERT_NE(editor, nullptr);
  struct Row {
    const char* name;
    const char* says[3];
  };
  const Row rows[] = {
      {"7", {"<name>Slope</name>", "Values: <range>6 dB/oct</range>, <range>12 dB/oct</range>", "<range>48 dB/oct</range>, default <range>12 dB/oct</range>."}},
      {"28", {"<name>AGC</name>", "Values: <range>Off</range> and <range>On</range>.", "<p><control>Click</control> switches it on or off."}},
      {"1", {"<name>Depth</name>", "Range: <range>0", "<control>Click and drag using the left mouse button</control>"}},
      {"5", {"<name>Low cut</name>", "Range: <range>Off</range> to <range>", ", default <range>25"}},
      {"10", {"<name>100 Hz</name>", "Range: <range>", "<control>Mouse wheel</control>"}},
      {"copyab", {"<name>Copy</name>", "<control>Ctrl + click</control> saves", "<control>Alt + click</control> loads"}},
      {"presets", {"<name>Presets</name>", "<control>Click</control> opens the preset browser", ""}},
      {"graph", {"<name>Graph</name>", "<control>click</control>", ""}},
      {"Bands", {"<name>Bands</name>", "<range>-24 dB</range> to <range>+24 dB</range>", "<control>Right mouse button</control> on a band"}},
      {"30", {"<name>Meter Out</name> shows the level", "Range: <range>", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<YControl*> pointable;
    CollectPointable(*editor, pointable);
    YControl* found = nullptr;
    for (YControl* control : pointable)
      if (found == nullptr && Text(control->GetName()) == row.name) found = control;
    ASSERT_NE(found, nullptr);
    const std::string help = Text(found->GetHelpText());
    for (const char* part : row.says) {
      if (*part == 0) continue;
      EXPECT_TRUE(Has(help, part)) << part << "\n" << help;
    }
  }
}

// The switch's help says a click switches it: two clicks in its middle turn the AGC on and off.
TEST_F(ProductEditor, AClickSwitchesTheAGCAsItsHelpSays) {
  YProductGUIEditor* editor = OpenShownAtOneHundredPercent();
  ASSERT_NE(editor, nullptr);
  YControl* agc = nullptr;
  for (YControl* child : editor->GetChildren())
    if (Text(child->GetName()) == "28") agc = child;
  ASSERT_NE(dynamic_cast<YSkinnedSwitch*>(agc), nullptr);
  YMultiParameter& multi = *plugin->GetMultiParameter(27);
  const YPoint at = agc->GetWindowPosition();
  for (const double expected : {1.0, 0.0}) {
    for (const auto type : {YInputEvent::kLeftDown, YInputEvent::kLeftUp}) {
      YInputEvent click;
      click.type = type;
      click.x = at.x + agc->GetSize().width / 2;
      click.y = at.y + agc->GetSize().height / 2;
      agc->OnEvent(&click);
    }
    EXPECT_EQ(multi.Value.GetNormalized(), expected);
  }
}

// The knob that shows a fader's value over it tells the fader's help under F1, but the help lists
// and the exported page name the fader alone.
TEST_F(ProductEditor, AFadersValueTextTellsTheFadersHelpButStaysOutOfTheLists) {
  YProductGUIEditor* editor = OpenShownAtOneHundredPercent();
  ASSERT_NE(editor, nullptr);
  std::vector<YControl*> named;
  for (YControl* child : editor->GetChildren())
    if (Text(child->GetName()) == "4") named.push_back(child);
  ASSERT_EQ(named.size(), 2u);
  YControl& fader = *named[0];
  YControl& follower = *named[1];
  EXPECT_EQ(Text(follower.GetHelpText()).substr(0, 80), Text(fader.GetHelpText()).substr(0, 80));
  EXPECT_FALSE(follower.HasFlag(flags::kListInParentHelp));
  EXPECT_TRUE(follower.HasFlag(flags::kHelpExportExcluded));
  EXPECT_TRUE(fader.HasFlag(flags::kListInParentHelp));
  const std::string list = Text(CollectSubControlHelp(*editor));
  const std::string output = "<name>Output</name>";
  const std::size_t first = list.find(output);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(list.find(output, first + 1), std::string::npos);
}

// The exported page gives every control a section of its own whose text says more than its name:
// the command buttons, the switch, the fader, a meter and the band view among them.
TEST_F(ProductEditor, TheExportedPageHasASectionWithItsTextForEveryKindOfControl) {
  YProductGUIEditor* editor = OpenShownAtOneHundredPercent();
  ASSERT_NE(editor, nullptr);
  ExportHelpDocument(*editor, dataFolder.Path("help"), false, YString("Kelvory"));
  const ParsedHTMLPage page(dataFolder.Read("help/index.html"));
  ASSERT_TRUE(page.Errors().empty()) << page.Errors().front();
  std::vector<std::string> headings = page.Select("//h6");
  for (std::string& heading : headings) heading.erase(0, heading.find_first_not_of(" \n"));
  const std::vector<std::string> texts = page.Select("//h6/following-sibling::div[@class='help'][1]");
  ASSERT_EQ(texts.size(), headings.size());
  for (const char* name : {"A", "B", "Copy", "Previous preset", "Presets", "Next preset", "Undo", "Redo", "Bypass",
                           "Website", "Graph", "AGC", "Output", "Slope", "12 kHz", "Meter Out", "Bands"}) {
    SCOPED_TRACE(name);
    const auto found = std::find(headings.begin(), headings.end(), name);
    ASSERT_NE(found, headings.end());
    const std::string& text = texts[std::size_t(found - headings.begin())];
    EXPECT_GT(text.size(), std::string(name).size() + 20) << text;
  }
  // The value text over a fader is no section of its own: "Output" once.
  EXPECT_EQ(std::count(headings.begin(), headings.end(), "Output"), 1);
}
