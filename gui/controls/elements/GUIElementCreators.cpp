/*
 * Turns the nodes of a described user interface into controls and layouts, through a table that
 * ties element names to creator functions. A layout creator puts a layout on the parent and then
 * creates the node's children on that same parent; a control creator makes one control, sets its
 * defaults and ends in FinishDescribedControl with the node. Nested nodes come back here through
 * the type registry, so the table has to be installed before a description is built. The creators
 * keep no state of their own between calls.
 */
#include "gui/controls/elements/GUIElementCreators.h"

#include "foundation/text/YCaption.h"
#include "gui/controls/description/DescribedControlPlacement.h"
#include "gui/controls/description/YGUITypeRegistry.h"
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
#include "gui/controls/standard/YBoolRef.h"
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
#include "storage/tree/YXMLItem.h"

namespace {

// "large1" among the style's fonts.
constexpr std::int32_t kFontLarge1 = 4;
// Text flags: vertically centred on one line, and vertically centred with wrapping.
constexpr std::uint8_t kOneLine = YCaption::kSingleLineCentred;
constexpr std::uint8_t kWrapped = 0x08;
// A multi-line edit is five text lines high.
constexpr std::int32_t kMultiLineEditLines = 5;

// A layout goes onto the parent, where it is now the innermost one; the children are the parent's
// too and fill it. The layout's own place in a further layout does not matter.
void BuildLayout(YLayout* layout, YControl* parent, YXMLItem& node) {
  // The layout takes its own settings from the node before any child is created, so the children
  // meet a layout that is already set up.
  layout->ReadDefinition(node);
  const YGUITypeRegistry& registry = EnsureTypeRegistry();
  // Children are created in document order, with true telling them that they stand in a layout. A
  // child that is itself a layout comes back to this function with the same parent, so layouts can
  // nest to any depth without controls in between.
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    // A child whose element is not known is skipped together with everything below it, and its
    // siblings are still built.
    if (YGUIElementType* element = registry.FindElement(*child)) element->Create(parent, *child, true);
  }
}

// Like the other layout creators, this one ignores the last argument: a layout is attached to the
// parent in the same way whether or not it is nested in another one.
void Grid(YControl* parent, YXMLItem& node, bool) { BuildLayout(new YGridLayout(parent, 1), parent, node); }
// The four side creators share one layout class and differ only in the side they pass.
void Top(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YSideLayout(parent, YSideLayout::kTop), parent, node);
}
void Left(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YSideLayout(parent, YSideLayout::kLeft), parent, node);
}
void Right(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YSideLayout(parent, YSideLayout::kRight), parent, node);
}
void Bottom(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YSideLayout(parent, YSideLayout::kBottom), parent, node);
}
void Corner(YControl* parent, YXMLItem& node, bool) { BuildLayout(new YCornerLayout(parent), parent, node); }
// Vertical and horizontal lines are one layout class with a different direction.
void Vertical(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YLineLayout(parent, YLineLayout::kVertical), parent, node);
}
void Horizontal(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YLineLayout(parent, YLineLayout::kHorizontal), parent, node);
}
// Measuring every control keeps the size when another one is shown.
void Overlay(YControl* parent, YXMLItem& node, bool) { BuildLayout(new YOverlayLayout(parent, true), parent, node); }
// The four zeros are starting values, in place before BuildLayout lets the layout read its node.
void OccupyBorder(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YOccupyBorderLayout(parent, 0, 0, 0, 0), parent, node);
}

// The common last step of the control creators. Defaults have to be set before this call, so that
// they are in place when the node is handled; set afterwards, they would override what the
// description asked for.
void Finish(YControl* parent, YControl* control, YXMLItem& node, bool inLayout) {
  FinishDescribedControl(parent, *control, node, inLayout);
}

// Returns the control it was given, so that a look can be set inside the call to Finish. The look
// is therefore in place before the node is handled.
YControl* OfLook(YControl* control, std::int32_t look) {
  control->SetControlType(look);
  return control;
}

// The control starts with an empty name, as do those of the other creators here; no creator reads
// a name from the node itself.
void Control(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YControl(parent, YString()), node, inLayout);
}
// Differs from the container element only in the last constructor argument, true here and false
// there.
void Panel(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YPanel(parent, YString(), true), node, inLayout);
}
// A plain control with another look: display, editor and control elements share one class, so
// their differences come from the style and the node.
void Display(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, OfLook(new YControl(parent, YString()), style::kLookDisplay), node, inLayout);
}
void Editor(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, OfLook(new YControl(parent, YString()), style::kLookEditor), node, inLayout);
}
// A panel without background: it heads its own help and fires its collapsed-changed event.
void Container(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YPanel(parent, YString(), false), node, inLayout);
}
void Static(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YStatic(parent, YString(), YCaptionRef(YString(), kOneLine), false), node, inLayout);
}
// Takes the same empty one-line caption as the static element, but builds the label class.
void Label(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YLabel(parent, YString(), YCaptionRef(YString(), kOneLine)), node, inLayout);
}
// The static's settings with a wrapping caption that takes every share of extra room.
void MultiLineStatic(YControl* parent, YXMLItem& node, bool inLayout) {
  auto* text = new YStatic(parent, YString(), YCaptionRef(YString(), kWrapped), false);
  // Set before Finish, so this is the starting ratio that the node is applied to.
  text->SetLayoutRatio(100, 100);
  Finish(parent, text, node, inLayout);
}
// Gets a default caption reference, where the repeater button and the check box get an empty
// caption with the one-line flags.
void Button(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YButton(parent, YString(), YCaptionRef()), node, inLayout);
}
void RepeaterButton(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YRepeaterButton(parent, YString(), YCaptionRef(YString(), kOneLine)), node, inLayout);
}
// The box keeps its own state.
void CheckBox(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YCheckBox(parent, YString(), YCaptionRef(YString(), kOneLine), YBoolRef::Own()), node, inLayout);
}
// Starts from the same constructor arguments as the multi-line edit, which then changes the line
// mode, the height and the vertical ratio.
void Edit(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YEdit(parent, YString(), YString(), true), node, inLayout);
}
void MultiLineEdit(YControl* parent, YXMLItem& node, bool inLayout) {
  auto* edit = new YEdit(parent, YString(), YString(), true);
  edit->SetMultiLine(true);
  edit->SetLineCount(kMultiLineEditLines);
  // Only the vertical ratio is raised, so extra height goes to the edit while its horizontal share
  // stays as the constructor set it.
  edit->SetLayoutRatio(edit->GetLayoutRatioX(), 100);
  Finish(parent, edit, node, inLayout);
}
void ComboEdit(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YComboEdit(parent, YString(), YString()), node, inLayout);
}
void TabSet(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YTabSet(parent, YString(), true), node, inLayout);
}
// Builds the list box class made for descriptions; the tree element below likewise has a class of
// its own.
void ListBox(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YDescribedListBox(parent, YString()), node, inLayout);
}
void TreeControl(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YTreeControlElement(parent, YString()), node, inLayout);
}
// The menu bar's look is set from outside through OfLook, which hands it on as a plain YControl;
// Finish needs no more than that.
void MenuBar(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, OfLook(new YMenuBar(parent, YString()), style::kLookMenuBar), node, inLayout);
}
void ProgressBar(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YProgressBar(parent, YString()), node, inLayout);
}
// A vertical bar that scrolls nothing itself and lights up under the pointer; its parent's help
// is its own.
void ScrollBar(YControl* parent, YXMLItem& node, bool inLayout) {
  auto* bar = new YScrollBar(parent, YString());
  // The placement and both flags are set before Finish, like the defaults of the other creators.
  bar->SetLayoutPlacement(0);
  bar->SetFlag(flags::kNoScroll, true);
  bar->SetFlag(flags::kRepaintsOnHover, true);
  Finish(parent, bar, node, inLayout);
}
// The sliders light their handle under the pointer.
void Tracker(YControl* parent, YXMLItem& node, bool inLayout) {
  auto* tracker = new YTracker(parent, YString(), nullptr, false);
  tracker->SetFlag(flags::kRepaintsOnHover, true);
  Finish(parent, tracker, node, inLayout);
}
// The vertical slider is a class of its own, not a direction of YTracker, so a default meant for
// both sliders has to be set in both creators.
void VerticalTracker(YControl* parent, YXMLItem& node, bool inLayout) {
  auto* tracker = new YVerticalTracker(parent, YString(), nullptr, false);
  tracker->SetFlag(flags::kRepaintsOnHover, true);
  Finish(parent, tracker, node, inLayout);
}
// Builds the same class as the knob element; only the look and the larger font set the two apart.
void Rotator(YControl* parent, YXMLItem& node, bool inLayout) {
  auto* knob = new YKnob(parent, YString(), nullptr, false);
  knob->SetControlType(style::kLookRotator);
  knob->SetFont(kFontLarge1);
  Finish(parent, knob, node, inLayout);
}
void Knob(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YKnob(parent, YString(), nullptr, false), node, inLayout);
}
void ValueButton(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YValueButton(parent, YString(), nullptr, false), node, inLayout);
}
void Zoomer(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YZoomer(parent, YString()), node, inLayout);
}
void Splitter(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YSplitter(parent, YString(), false), node, inLayout);
}
// The switcher and the selector take the same constructor arguments and differ only in their
// class.
void Switcher(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YSwitcher(parent, YString(), nullptr, false, true), node, inLayout);
}
void Selector(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YSelector(parent, YString(), nullptr, false, true), node, inLayout);
}
void SignalGeneratorEditor(YControl* parent, YXMLItem& node, bool inLayout) {
  Finish(parent, new YSignalGeneratorEditor(parent, YString()), node, inLayout);
}

// The names are what descriptions use, and they need not match the function: the vertical slider
// is listed as vtracker. A new element needs both a creator and a row here, as the creators can't
// be reached from outside this file. The table is constant with static lifetime, so pointers into
// it stay valid while the program runs.
constexpr YGUITypeRegistry::NamedElementCreator kEntries[] = {
    {"grid", &Grid},
    {"top", &Top},
    {"left", &Left},
    {"right", &Right},
    {"bottom", &Bottom},
    {"corner", &Corner},
    {"vertical", &Vertical},
    {"horizontal", &Horizontal},
    {"overlay", &Overlay},
    {"occupyborder", &OccupyBorder},
    {"control", &Control},
    {"panel", &Panel},
    {"display", &Display},
    {"editor", &Editor},
    {"container", &Container},
    {"static", &Static},
    {"label", &Label},
    {"multilinestatic", &MultiLineStatic},
    {"button", &Button},
    {"repeaterbutton", &RepeaterButton},
    {"checkbox", &CheckBox},
    {"edit", &Edit},
    {"multilineedit", &MultiLineEdit},
    {"comboedit", &ComboEdit},
    {"tabset", &TabSet},
    {"listbox", &ListBox},
    {"treecontrol", &TreeControl},
    {"menubar", &MenuBar},
    {"progressbar", &ProgressBar},
    {"scrollbar", &ScrollBar},
    {"tracker", &Tracker},
    {"vtracker", &VerticalTracker},
    {"rotator", &Rotator},
    {"knob", &Knob},
    {"valuebutton", &ValueButton},
    {"zoomer", &Zoomer},
    {"splitter", &Splitter},
    {"switcher", &Switcher},
    {"selector", &Selector},
    {"signalgeneratoreditor", &SignalGeneratorEditor},
};

}  // namespace

namespace GUIElementCreators {

// The flag chooses between adding (true) and removing (false). Both calls pass the same table, so
// a row added to it is covered by both.
void Install() { YGUITypeRegistry::InstallElementCreators(kEntries, true); }

// Only the table's registration is handled here; controls that were already built are not touched.
void Uninstall() { YGUITypeRegistry::InstallElementCreators(kEntries, false); }

}  // namespace GUIElementCreators
