// Every control that a description can build keeps its own help text in its help entry: the help
// export reads it from "info", ahead of what the control's kind adds.
#include <gtest/gtest.h>

#include <string>

#include "files/selector/FileSelectorElements.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/colors/ColorElements.h"
#include "gui/controls/description/DescriptionCreators.h"
#include "gui/controls/lists/YTreeControl.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"

namespace {

// The element creators are a member, so they exist before the constructor body installs the colour
// and file selector elements, and they outlast the destructor body that uninstalls them in reverse
// order.
class ControlHelpInfo : public ControlTest {
 protected:
  ControlHelpInfo() {
    ColorElements::Install();
    FileSelectorElements::Install();
  }
  ~ControlHelpInfo() override {
    FileSelectorElements::Uninstall();
    ColorElements::Uninstall();
  }
  // The one control that the element builds in a window, with that help text.
  YControl* Build(const std::string& element, const std::string& help) {
    LogControl* window = MakeWindow({400, 300}, false);
    // Both strings are pasted unescaped into single-quoted markup, so a help text must hold no
    // apostrophe, ampersand or angle bracket.
    window->ReadDefinition(*Description("<w><vertical><" + element + " help='" + help + "'/></vertical></w>"));
    // An ASSERT cannot be used in a function that returns a value, so an empty window yields
    // nullptr and the caller has to check for it.
    EXPECT_EQ(window->GetChildren().size(), 1u);
    return window->GetChildren().empty() ? nullptr : window->GetChildren().front();
  }
  InstalledElementCreators creators;
};

// Null counts as no match, so a control that exports no attributes at all fails the expectation
// instead of crashing it. Names are compared by hash.
bool IsInfo(const YXMLAttribute* attribute) {
  return attribute != nullptr && attribute->GetName().GetHash() == YHashedName("info").GetHash();
}

// Every control element, in the order of the creator table.
constexpr const char* kControlElements[] = {
    "control",        "panel",         "display",     "editor",       "container",   "static",
    "label",          "multilinestatic", "button",    "repeaterbutton", "checkbox",  "edit",
    "multilineedit",  "comboedit",     "tabset",      "listbox",      "treecontrol", "menubar",
    "progressbar",    "scrollbar",     "tracker",     "vtracker",     "rotator",     "knob",
    "valuebutton",    "zoomer",        "splitter",    "switcher",     "selector",    "signalgeneratoreditor",
    "directorytree",  "filelistbox",   "fileselector", "grapheditor", "coloreditor", "colorselectbutton",
    "vector2deditor",
};

TEST_F(ControlHelpInfo, EveryControlElementExportsItsHelpTextFirstUnderInfo) {
  for (const char* element : kControlElements) {
    SCOPED_TRACE(element);
    // The element's name is part of the text, as in "How the button is used.", so text carried
    // over from another element would not match.
    const std::string help = std::string("How the ") + element + " is used.";
    YControl* control = Build(element, help);
    ASSERT_NE(control, nullptr);
    YXMLItem node;
    control->ExportHelp(node);
    EXPECT_EQ(Printable(node.GetAttributeString("info", YString())), help);
    // Reading by name above does not show the position; this fails when anything was written ahead
    // of the help text.
    EXPECT_TRUE(IsInfo(node.GetAttributes().GetFirst()));
  }
}

TEST_F(ControlHelpInfo, AControlWithoutHelpTextExportsNoInfo) {
  for (const char* element : kControlElements) {
    SCOPED_TRACE(element);
    LogControl* window = MakeWindow({400, 300}, false);
    // Build always writes a help attribute, even for an empty string, so the markup is made here
    // with the attribute left out.
    window->ReadDefinition(*Description(std::string("<w><vertical><") + element + "/></vertical></w>"));
    // Guards front() below, which is undefined on an empty list.
    ASSERT_EQ(window->GetChildren().size(), 1u);
    YXMLItem node;
    window->GetChildren().front()->ExportHelp(node);
    EXPECT_FALSE(node.HasAttribute("info"));
  }
}

TEST_F(ControlHelpInfo, TheTreeControlExportsItsOwnHelpThenTheTreeControlBlock) {
  YControl* control = Build("treecontrol", "Pick a folder.");
  // Also covers a failed build, since dynamic_cast of a null pointer gives null, and so protects
  // the call below.
  ASSERT_NE(dynamic_cast<YTreeControl*>(control), nullptr);
  YXMLItem node;
  control->ExportHelp(node);
  EXPECT_TRUE(IsInfo(node.GetAttributes().GetFirst()));
  EXPECT_EQ(Printable(node.GetAttributeString("info", YString())), "Pick a folder.");
  EXPECT_EQ(Printable(node.GetAttributeString("controlname", YString())), "Tree-control");
  EXPECT_FALSE(node.HasAttribute("control"));
  std::vector<std::string> items;
  // Items are collected in sibling order, so the comparison at the end checks their number and
  // sequence as well as their text.
  for (YXMLItem* item = node.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    EXPECT_EQ(Printable(item->GetName()), "controlitem");
    items.push_back(Printable(item->GetValue().AsString()));
  }
  // Neighbouring literals without a comma join, so these seven make five entries. The match is
  // exact, down to the space before "Page Down" inside its tag.
  const std::vector<std::string> expected = {
      "<control>Left mouse button</control> selects an item. If you click on a check-box, the item will be "
      "checked/unchecked.",
      "<control>Mouse-wheel</control>, <control>Up</control> and <control>Down</control> arrow keys, <control>Page "
      "Up</control> and <control> Page Down</control> move the selection.",
      "<control>Enter</control> opens/closes the selected item.",
      "<control>Space</control> checks or unchecks the selected item.",
      "<control>Home</control> key selects the topmost item, <control>End</control> selects the last one.",
  };
  EXPECT_EQ(items, expected);
}

}  // namespace
