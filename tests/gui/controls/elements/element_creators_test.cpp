// The element creators: where each element's control lands among the layouts, what every control
// element builds from an empty node, and how a failing description leaves the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/controls/description/DescribedValueCreators.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/layouts/YCornerLayout.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/layouts/YOverlayLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/lists/YDescribedListBox.h"
#include "gui/controls/lists/YTreeControlElement.h"
#include "gui/controls/menus/YMenuBar.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YComboEdit.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YProgressBar.h"
#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/controls/standard/YSplitter.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/controls/standard/YSwitcher.h"
#include "gui/controls/standard/YTabSet.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/controls/standard/YVerticalTracker.h"
#include "gui/controls/standard/YZoomer.h"
#include "gui/styles/StyleVocabulary.h"
#include "modulation/generator/YSignalGenerator.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/support/StringPrinting.h"
#include "values/YPercentValue.h"
#include "values/YStepValue.h"

namespace {

// Reads small descriptions into a window and inspects the controls and layouts that come out.
class ElementCreators : public ControlTest {
 protected:
  // The root element stands for the window itself, and what is inside it becomes the window's
  // content. The window is not laid out here; a test that needs positions calls LayoutWindow.
  LogControl* Read(const std::string& xml) {
    LogControl* window = MakeWindow({300, 200}, false);
    window->ReadDefinition(*Description(xml));
    return window;
  }
  InstalledElementCreators creators;
};

// A missing child makes at() throw, which fails the test instead of reading past the end.
YControl* Child(const YControl& parent, std::size_t index) { return parent.GetChildren().at(index); }

TEST_F(ElementCreators, ChildrenOfALayoutElementGoIntoTheInnermostLayoutOfTheSameControl) {
  LogControl* window = Read("<w><left><button/><top><label/></top><button/></left></w>");
  // Layout elements make no controls, so the two buttons and the label are all direct children of
  // the window, in reading order. The two layouts are likewise both the window's own, the outer
  // one first.
  ASSERT_EQ(window->GetChildren().size(), 3u);
  ASSERT_EQ(window->GetLayouts().size(), 2u);
  auto* left = dynamic_cast<YSideLayout*>(window->GetLayouts()[0]);
  auto* top = dynamic_cast<YSideLayout*>(window->GetLayouts()[1]);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(left->GetDirection(), YSideLayout::kLeft);
  EXPECT_EQ(top->GetDirection(), YSideLayout::kTop);
  EXPECT_EQ(Child(*window, 0)->GetPlacingLayout(), left);
  EXPECT_NE(dynamic_cast<YLabel*>(Child(*window, 1)), nullptr);
  EXPECT_EQ(Child(*window, 1)->GetPlacingLayout(), top);
  // The top layout is the innermost one by the time the second button is read.
  EXPECT_EQ(Child(*window, 2)->GetPlacingLayout(), top);
  // The second button is written inside the left element, yet the left layout does not list it.
  EXPECT_EQ(left->GetControls(), std::vector<YControl*>{Child(*window, 0)});
}

TEST_F(ElementCreators, WhatStandsOutsideALayoutOrIsUnknownIsNotPlaced) {
  // A control straight under the window is built but placed by no layout; one made the client
  // control stays out of the layout it stands in; an unknown element goes with its subtree.
  LogControl* window = Read(
      "<w><button id='free'/><grid><unknown><button id='lost'/></unknown><panel id='client' clientlayout='1'/>"
      "<knob id='placed'/></grid></w>");
  // The three are "free", "client" and "placed". The button "lost" was dropped together with the
  // unknown element around it.
  ASSERT_EQ(window->GetChildren().size(), 3u);
  EXPECT_EQ(Child(*window, 0)->GetPlacingLayout(), nullptr);
  EXPECT_EQ(window->GetClientControl(), Child(*window, 1));
  EXPECT_EQ(Child(*window, 1)->GetPlacingLayout(), nullptr);
  auto* grid = dynamic_cast<YGridLayout*>(window->GetLayouts().at(0));
  ASSERT_NE(grid, nullptr);
  // The grid element gives no columns attribute, so this is the default.
  EXPECT_EQ(grid->GetColumnCount(), 1);
  EXPECT_EQ(grid->GetControls(), std::vector<YControl*>{Child(*window, 2)});
}

// Makes a check for one layout class. The dynamic_cast also accepts classes derived from it.
template <class Layout>
std::function<bool(YLayout*)> IsLayout() {
  return [](YLayout* layout) { return dynamic_cast<Layout*>(layout) != nullptr; };
}
// Side layouts share one class, so the direction is what tells them apart. It is captured by value
// because the returned function outlives this call.
std::function<bool(YLayout*)> IsSide(std::int32_t direction) {
  return [direction](YLayout* layout) {
    auto* side = dynamic_cast<YSideLayout*>(layout);
    return side != nullptr && side->GetDirection() == direction;
  };
}

// Puts two equal boxes into each layout element and checks the layout's class. For the line
// layouts it also checks the direction in which the boxes follow each other. The left and top
// elements are covered by the nesting test above.
TEST_F(ElementCreators, EachLayoutElementBuildsItsLayout) {
  const struct {
    const char* element;
    std::function<bool(YLayout*)> is;
    // Where the second of two 10 x 10 controls goes relative to the first, for the lines.
    std::int32_t dx = 0;
    // Only the sign counts: 1 means the second control lies further along that axis. A row with
    // both at 0 is checked for its class alone.
    std::int32_t dy = 0;
  } cases[] = {
      {"grid", IsLayout<YGridLayout>()},
      {"right", IsSide(YSideLayout::kRight)},
      {"bottom", IsSide(YSideLayout::kBottom)},
      {"vertical", IsLayout<YLineLayout>(), 0, 1},
      {"horizontal", IsLayout<YLineLayout>(), 1, 0},
      {"overlay", IsLayout<YOverlayLayout>()},
      {"occupyborder", IsLayout<YOccupyBorderLayout>()},
      {"corner", IsLayout<YCornerLayout>()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const std::string box = "<control sizex='10' sizey='10' target='left'/>";
    LogControl* window = Read(std::string("<w><") + c.element + ">" + box + box + "</" + c.element + "></w>");
    // The boxes add no layouts of their own, so the element under test must account for the only
    // one.
    ASSERT_EQ(window->GetLayouts().size(), 1u);
    EXPECT_TRUE(c.is(window->GetLayouts()[0]));
    if (c.dx == 0 && c.dy == 0) continue;
    window->LayoutWindow();
    const YPoint first = Child(*window, 0)->GetWindowPosition();
    const YPoint second = Child(*window, 1)->GetWindowPosition();
    // Both axes are compared in every line case. For "vertical", with dx 0 and dy 1, the second
    // box must lie lower but not further right, so a layout that runs diagonally fails.
    EXPECT_EQ(second.x > first.x, c.dx > 0);
    EXPECT_EQ(second.y > first.y, c.dy > 0);
  }
}

// One row per control element: the class it builds and what differs from a plain control.
struct Row {
  const char* element;
  // Judges the control's class, through Is or Plain below.
  std::function<bool(YControl*)> is;
  std::int32_t look;
  std::int32_t ratioX = kSame;
  std::int32_t ratioY = kSame;
  std::int32_t placement = kSame;
  std::int32_t tabStop = kSame;
  // Flags that must be set. A flag that is set but not listed here goes unnoticed.
  std::vector<flags::Bit> flagsOn = {};
  std::int32_t font = kSame;
  // Marks a setting that must equal a plain control's. In the look column it means that the look
  // is not checked. The value has to stay apart from every real setting in the table, such as 0,
  // 1, 4 or 100. The members above can use it before its declaration because default member
  // initialisers see the whole class.
  static constexpr std::int32_t kSame = -1000;
};

// Accepts derived classes as well, so a row passes even if its element builds a subclass of the
// named class.
template <class Class>
std::function<bool(YControl*)> Is() {
  return [](YControl* control) { return dynamic_cast<Class*>(control) != nullptr; };
}
// Exactly this class, no derived one.
std::function<bool(YControl*)> Plain() {
  // typeid on the dereferenced pointer gives the object's real class, so a subclass of YControl
  // fails here where a dynamic_cast would let it through.
  return [](YControl* control) { return typeid(*control) == typeid(YControl); };
}

// Reads each element with no attributes or content and compares the control with its row. Where a
// row gives no value, the control must match a plain one, so an element that changes a setting it
// should leave alone fails too.
TEST_F(ElementCreators, EveryControlElementBuildsItsClassWithItsSettings) {
  using namespace style;
  using namespace flags;
  // A plain control without a parent supplies the defaults, so a changed default needs no edit in
  // the table.
  const YControl baseline(nullptr, YString());
  const std::int32_t S = Row::kSame;
  // The columns follow the order of Row's members. The label row, for example, wants both ratios
  // 0, placement 1 and no tab stop, and leaves the font at the default. The rotator row has to
  // write out an empty flag list to reach its font, 4.
  const Row rows[] = {
      {"control", Plain(), kLookControl},
      {"panel", Is<YPanel>(), kLookPanel, S, S, S, 0, {kNoStateRepaint}},
      {"display", Plain(), kLookDisplay},
      {"editor", Plain(), kLookEditor},
      {"container", Is<YPanel>(), kLookEmpty, S, S, S, 0, {kNoStateRepaint, kHelpRoot, kUseParentHelp}},
      {"static", Is<YStatic>(), kLookStatic, 0, S, S, 0},
      {"label", Is<YLabel>(), kLookStatic, 0, 0, 1, 0},
      {"multilinestatic", Is<YStatic>(), kLookStatic, 100, 100, S, 0},
      {"button", Is<YButton>(), kLookButton},
      {"repeaterbutton", Is<YRepeaterButton>(), kLookButton},
      {"checkbox", Is<YCheckBox>(), kLookCheckBox},
      {"edit", Is<YEdit>(), kLookEdit},
      {"multilineedit", Is<YEdit>(), kLookEdit, S, 100},
      {"comboedit", Is<YComboEdit>(), kLookEdit},
      {"tabset", Is<YTabSet>(), kLookTabSet},
      {"listbox", Is<YDescribedListBox>(), S},
      {"treecontrol", Is<YTreeControlElement>(), S},
      {"menubar", Is<YMenuBar>(), kLookMenuBar, S, 0, S, S, {kRepaintsOnHover}},
      {"progressbar", Is<YProgressBar>(), kLookProgressBar, S, 0, S, 0, {kNoStateRepaint}},
      {"scrollbar", Is<YScrollBar>(), kLookVScrollBar, 0, 100, 0, 0, {kNoScroll, kRepaintsOnHover, kUseParentHelp}},
      {"tracker", Is<YTracker>(), kLookTracker, S, 0, S, S, {kRepaintsOnHover}},
      {"vtracker", Is<YVerticalTracker>(), kLookVTracker, 0, S, S, S, {kRepaintsOnHover}},
      {"rotator", Is<YKnob>(), kLookRotator, 100, S, S, S, {}, 4},
      {"knob", Is<YKnob>(), kLookKnob, 100},
      {"valuebutton", Is<YValueButton>(), kLookValue, S, 0, S, S, {kRepaintsOnHover}},
      {"zoomer", Is<YZoomer>(), kLookEmpty, S, S, S, 0},
      {"splitter", Is<YSplitter>(), S, S, S, S, 0},
      {"switcher", Is<YSwitcher>(), kLookSwitcher},
      {"selector", Is<YSelector>(), kLookSelector},
      {"signalgeneratoreditor", Is<YSignalGeneratorEditor>(), kLookDisplay},
      // Their classes come with later layers: a plain control of the element's place until then.
      {"directorytree", Plain(), kLookControl},
      {"coloreditor", Plain(), kLookControl},
      {"colorselectbutton", Plain(), kLookControl},
      {"filelistbox", Plain(), kLookControl},
      {"fileselector", Plain(), kLookControl},
      {"grapheditor", Plain(), kLookControl},
      {"vector2deditor", Plain(), kLookControl},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.element);
    // The vertical layout around the element gives the control something to be placed by, which is
    // checked below. Each row gets a window of its own, so the control is always child 0.
    LogControl* window = Read(std::string("<w><vertical><") + row.element + "/></vertical></w>");
    ASSERT_EQ(window->GetChildren().size(), 1u);
    YControl* control = Child(*window, 0);
    EXPECT_TRUE(row.is(control));
    EXPECT_EQ(control->GetPlacingLayout(), window->GetLayouts().at(0));
    // Skipped for listbox, treecontrol and splitter, whose rows leave the look open.
    if (row.look != S) {
      EXPECT_EQ(control->GetControlType(), row.look);
    }
    EXPECT_EQ(control->GetLayoutRatioX(), row.ratioX != S ? row.ratioX : baseline.GetLayoutRatioX());
    EXPECT_EQ(control->GetLayoutRatioY(), row.ratioY != S ? row.ratioY : baseline.GetLayoutRatioY());
    EXPECT_EQ(control->GetLayoutPlacement(), row.placement != S ? row.placement : baseline.GetLayoutPlacement());
    // The column holds 0 for no tab stop, and any other value but kSame would mean that there is
    // one; the flag itself is a bool.
    EXPECT_EQ(control->HasFlag(kTabStop), row.tabStop != S ? row.tabStop != 0 : baseline.HasFlag(kTabStop));
    // A failure names the flag by its byte and mask.
    for (const flags::Bit bit : row.flagsOn) EXPECT_TRUE(control->HasFlag(bit)) << int(bit.byte) << "/" << int(bit.mask);
    EXPECT_EQ(control->GetFontIndex(), row.font != S ? row.font : baseline.GetFontIndex());
    // The value controls start without a drag under way.
    if (auto* value = dynamic_cast<YValueControl*>(control)) {
      EXPECT_EQ(value->GetUnitsPerStep(), 1);
      EXPECT_EQ(value->GetDragRemainder(), 0);
      // Only the low five bits have to be clear; the bits above them are not checked.
      EXPECT_EQ(value->GetDragFlags() & 0x1F, 0);
    }
  }
}

// Children come in the order of the elements, from the static at 0 to the vtracker at 4. The casts
// are unchecked and rely on these elements building the classes that the table test above asks
// for.
TEST_F(ElementCreators, TextElementsTakeTheirCaptionsLinesAndState) {
  LogControl* window = Read(
      "<w><static text='One'/><multilinestatic text='Two'/><multilineedit/><checkbox text='Check'/>"
      "<vtracker/></w>");
  auto* single = static_cast<YStatic*>(Child(*window, 0));
  auto* wrapped = static_cast<YStatic*>(Child(*window, 1));
  // The single-line caption may carry other alignment bits, so only the masked ones are compared.
  // The wrapped caption's alignment must be 0x08 as a whole.
  EXPECT_EQ(single->GetCaptionRef()->GetAlignment() & YCaption::kSingleLine, YCaption::kSingleLine);
  EXPECT_EQ(wrapped->GetCaptionRef()->GetAlignment(), 0x08);
  auto* edit = static_cast<YEdit*>(Child(*window, 2));
  EXPECT_TRUE(edit->IsMultiLine());
  // The element gives no line count, so five lines is its default.
  EXPECT_EQ(edit->GetLineCount(), 5);
  auto* box = static_cast<YCheckBox*>(Child(*window, 3));
  EXPECT_EQ(box->GetCheck(), 0);
  box->SetCheck(1);
  EXPECT_EQ(box->GetCheck(), 1);
  // The element gives no size, so the height of 80 comes from the control itself.
  EXPECT_EQ(Child(*window, 4)->GetMinimalClientSize().height, 80);
}

// Checks the values an editor starts with when its element is empty, then swaps its generator for
// an outside one and back.
TEST_F(ElementCreators, TheSignalGeneratorEditorOwnsItsGeneratorAndValues) {
  LogControl* window = Read("<w><signalgeneratoreditor/></w>");
  auto* editor = static_cast<YSignalGeneratorEditor*>(Child(*window, 0));
  // The mix starts at a third of its range.
  EXPECT_DOUBLE_EQ(editor->GetShapeMix().GetNormalized(), 5.0 / 15.0);
  EXPECT_DOUBLE_EQ(editor->GetShapeMix().StepSize, 0.01);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(editor->GetFraction(i).Min, 0.0);
    EXPECT_DOUBLE_EQ(editor->GetFraction(i).Max, 1.0);
    EXPECT_DOUBLE_EQ(editor->GetFraction(i).Inc, 0.00025);
    EXPECT_DOUBLE_EQ(editor->GetFraction(i).MaxInc, 0.0025);
  }
  YSignalGenerator other;
  editor->SetGenerator(&other);
  EXPECT_EQ(&editor->GetGenerator(), &other);
  // Null makes the editor let go of the outside generator. It must happen before "other" goes out
  // of scope, or the editor would be left with a dangling reference. GetGenerator returns a
  // reference, so there has to be another generator to fall back on.
  editor->SetGenerator(nullptr);
  EXPECT_NE(&editor->GetGenerator(), &other);
}

// Builds content, then fails as a broken modulator editor would.
struct ThrowingBuilder : YSignalGeneratorEditorBuilder {
  void BuildSignalGeneratorEditor(YSignalGeneratorEditor& editor, YControl* parent, std::int32_t mode) override {
    // The parent handed over is the control the editor stands in, not the editor itself.
    EXPECT_EQ(parent, editor.GetParent());
    EXPECT_EQ(mode, 0);
    // No pointer is kept: the button belongs to the editor as its parent and has to go with it
    // when the exception unwinds.
    new YButton(&editor, YString::Literal("Shape"), YCaptionRef());
    // Thrown only after the button exists, so that a half-filled editor has to be cleaned up.
    throw YException(YString::Literal("Builder failed."), 1);
  }
};

TEST_F(ElementCreators, FailingDescriptionsRaiseTheirTextToTheOutermostReader) {
  // What was attached before the failure stays with the window, which takes it down (ASan checks
  // that nothing is left behind).
  LogControl* window = MakeWindow({300, 200}, false);
  // The first knob is complete; the second holds a value without a type.
  EXPECT_EQ(DescriptionError(window, "<w><grid><knob/><knob><value/></knob></grid></w>"),
            "Could not find required attribute (type).");
  // The second knob counts as well, because it was attached before its value was read.
  EXPECT_EQ(window->GetChildren().size(), 2u);

  ThrowingBuilder builder;
  // The builder is shared by all editors, and this one is a local object. It has to be unset again
  // before the test ends.
  YSignalGeneratorEditor::SetBuilder(&builder);
  LogControl* second = MakeWindow({300, 200}, false);
  EXPECT_EQ(DescriptionError(second, "<w><vertical><button/><panel><signalgeneratoreditor/></panel></vertical></w>"),
            "Builder failed.");
  YSignalGeneratorEditor::SetBuilder(nullptr);
  // The button and the panel, both attached before the editor's builder threw.
  ASSERT_EQ(second->GetChildren().size(), 2u);
  // The editor took itself and its content out of the panel again.
  EXPECT_TRUE(Child(*second, 1)->GetChildren().empty());
  // The window must still lay out after the failure; a layout still holding the removed editor
  // would touch freed memory here.
  second->LayoutWindow();
}

}  // namespace

namespace {

// The description fuzz target's seeds read, lay out and go with their window, or raise their
// text; ASan sees that nothing stays behind.
TEST_F(ElementCreators, TheFuzzSeedsReadAndLayOutOrRaise) {
  // The fixture does not install the value creators, so this test does, and removes them again at
  // the end.
  DescribedValueCreators::Install();
  const std::filesystem::path corpus =
      std::filesystem::path(KELVORY_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "window_description_fuzz";
  std::int32_t read = 0;
  // A missing folder makes the iterator throw, which fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fresh window for each seed keeps the remains of a failed one out of the next.
    LogControl* window = MakeWindow({400, 300}, false);
    try {
      window->ReadDefinition(*Description(xml));
      window->LayoutWindow();
    } catch (const YException& e) {
      // A YException is an accepted end for a seed as long as it carries a text. An exception of
      // another type is not caught here and fails the test.
      EXPECT_FALSE(e.GetMessage().IsEmpty());
    }
    // Counts seeds that raised as well as those that read.
    ++read;
  }
  // Without this an empty corpus folder would pass with nothing checked.
  EXPECT_GE(read, 1);
  DescribedValueCreators::Uninstall();
}

}  // namespace
