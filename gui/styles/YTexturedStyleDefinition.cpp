/*
 * Turns the XML tree of a textured style into look records, then condenses them into a table with
 * one entry per look kind: borders, content offsets and the image set to paint. Reading comes
 * first and the table last, since its entries copy placement values from the records and point at
 * their sets. Optional looks are pointers that lead either to their own record or to a fallback in
 * the same structure. The last two methods decide whether a control's text is inverted, from the
 * control's flags, the table or the image state being painted.
 */
#include <algorithm>

#include "foundation/graphics/YColor.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyledControl.h"
#include "gui/styles/YTexturedStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The position in this array is the index into the variant records and pointers, so the order must
// stay the same as the one their users expect.
constexpr const char* kKnobVariants[3] = {"knobincontrol", "knobindisplay", "knobineditor"};
constexpr const char* kRotatorVariants[3] = {"rotatorincontrol", "rotatorindisplay", "rotatorineditor"};
constexpr const char* kCheckIcons[3] = {"iconon", "iconoff", "icongrayed"};

// Adds the element when the root lacks it, so callers get a reference without a test. Where
// absence has a meaning, as for a fallback, PresentElement is used instead.
YXMLItem& Element(YXMLItem& root, const char* name) { return *root.GetOrAddSubItem(YString::Literal(name)); }

YXMLItem* PresentElement(YXMLItem& root, const char* name) { return root.FindSubItem(YString::Literal(name)); }

// A panel-like look that the root may leave out: then the fallback serves.
YPanelLook* ReadOptionalPanel(YXMLItem& root, const char* name, YPanelLook& own, YPanelLook& fallback, YStyle& style) {
  // Emptying comes before the presence test, so a second read from a tree without the element
  // drops the images of the first.
  own.Clear();
  YXMLItem* element = PresentElement(root, name);
  if (element == nullptr) return &fallback;
  own.Read(*element, style);
  return &own;
}

// Same scheme as ReadOptionalPanel, for a bare image set. The result is not null in either case,
// which FillLookTable relies on when it dereferences valueSet and selectorSet.
YStateImageSet* ReadOptionalSet(YXMLItem& root, const char* name, YStateImageSet& own, YStateImageSet& fallback,
                                YStyle& style) {
  own.Clear();
  YXMLItem* element = PresentElement(root, name);
  if (element == nullptr) return &fallback;
  own.Read(*element, style, 0);
  return &own;
}

// A variant counts only when present with "enabled" non-zero. Its record is emptied first, so a
// second read never keeps images of the first.
void ReadKnobVariants(YXMLItem& root, const char* const (&names)[3], std::array<YKnobLook, 3>& variants,
                      std::array<YKnobLook*, 3>& pointers, YKnobLook& main, bool isRotator, YStyle& style) {
  for (std::size_t i = 0; i < 3; ++i) {
    YXMLItem* element = PresentElement(root, names[i]);
    // The main look is set before the test, so an absent or disabled variant still leaves a usable
    // pointer, and one from an earlier read cannot linger.
    pointers[i] = &main;
    if (element == nullptr || style::ReadInt32(*element, "enabled", 0) == 0) continue;
    variants[i].Clear();
    variants[i].imagearc.Clear();
    variants[i].imagebackground.Clear();
    variants[i].Read(*element, style, isRotator);
    pointers[i] = &variants[i];
  }
}

}  // namespace

void YTexturedStyle::ReadLooks(YXMLItem& root) {
  YTexturedLooks& l = *looks;
  for (auto [name, look] : {std::pair{"window", &l.window}, {"panel", &l.panel}, {"control", &l.control}}) {
    look->Clear();
    look->Read(Element(root, name), *this);
  }
  // Without a display or editor element these point at l.control itself, not at a copy of it.
  l.displayLook = ReadOptionalPanel(root, "display", l.display, l.control, *this);
  l.editorLook = ReadOptionalPanel(root, "editor", l.editor, l.control, *this);
  l.edit.Clear();
  l.edit.Read(Element(root, "edit"), *this);
  l.valueSet = ReadOptionalSet(root, "value", l.value, l.edit.image, *this);
  l.selectorSet = ReadOptionalSet(root, "selector", l.selector, l.edit.image, *this);
  l.menu.Clear();
  l.menu.Read(Element(root, "menu"), *this);
  for (auto [name, look] : {std::pair{"button", &l.button}, {"captionbutton", &l.captionButton}}) {
    look->image.Clear();
    look->Read(Element(root, name), *this);
  }
  for (auto [name, look] : {std::pair{"radiobutton", &l.radioButton}, {"checkbox", &l.checkBox}}) {
    look->Clear();
    look->Read(Element(root, name), *this);
  }
  l.tracker.Clear();
  l.tracker.Read(Element(root, "tracker"), *this);

  l.vtracker.Clear();
  // Set after Clear and before either Read below; ComputeGeometry picks its axis by this flag.
  l.vtracker.vertical = true;
  YXMLItem* vtracker = PresentElement(root, "vtracker");
  // An element with neither attributes nor children counts as missing, so an empty vtracker gets
  // the rotated horizontal tracker.
  if (vtracker != nullptr && (vtracker->GetAttributeCount() > 0 || vtracker->GetSubItemCount() > 0)) {
    l.vtracker.Read(*vtracker, *this);
  } else {
    // The horizontal definition is read again into this record, then its track, selector and
    // pointer are turned. The value button set is not turned.
    l.vtracker.Read(Element(root, "tracker"), *this);
    l.vtracker.image.RotateClockwise();
    l.vtracker.selector.RotateClockwise();
    l.vtracker.pointer.RotateClockwise();
  }
  l.progressBar.Clear();
  l.progressBar.Read(Element(root, "progressbar"), *this);

  l.knob.Clear();
  l.knob.Read(Element(root, "knob"), *this, false);
  ReadKnobVariants(root, kKnobVariants, l.knobVariants, l.knobLooks, l.knob, false, *this);
  l.rotator.Clear();
  l.rotator.Read(Element(root, "rotator"), *this, true);
  ReadKnobVariants(root, kRotatorVariants, l.rotatorVariants, l.rotatorLooks, l.rotator, true, *this);

  for (auto [name, look] : {std::pair{"hscrollbar", &l.hscrollBar}, {"vscrollbar", &l.vscrollBar}}) {
    look->Clear();
    look->Read(Element(root, name), *this);
  }
  for (auto [name, look] : {std::pair{"tabset", &l.tabSet}, {"menubar", &l.menuBar}}) {
    look->Clear();
    look->Read(Element(root, name), *this);
  }

  YXMLItem& checkIcons = Element(root, "controlcheckbox");
  // The masks stand in the order of kCheckIcons, as one index serves both arrays.
  YAlphaMask* masks[3] = {&l.controlCheckBox.iconOn, &l.controlCheckBox.iconOff, &l.controlCheckBox.iconGrayed};
  for (std::size_t i = 0; i < 3; ++i)
    LoadAlphaMask(*masks[i], checkIcons.GetRequiredAttribute(YString::Literal(kCheckIcons[i])).AsString(), true);
  l.controlCheckBox.alpha = static_cast<std::uint8_t>(style::ReadInt32(checkIcons, "alpha", 255));

  l.listItems.Read(Element(root, "listcontrol"), *this);
  // The menu element feeds two records: its panel went to l.menu above, its item images go here.
  l.menuItems.Read(Element(root, "menu"), *this);
  l.tree.Read(Element(root, "treecontrol"));
  YXMLItem& splitter = Element(root, "splitter");
  l.splitter.vimage.Read(Element(splitter, "vimage"), *this, 0);
  l.splitter.himage.Read(Element(splitter, "himage"), *this, 0);
  FillLookTable();
}

void YTexturedStyle::FillLookTable() {
  YTexturedLooks& l = *looks;
  // Kinds that get no entry below stay at their defaults, and nothing remains from an earlier
  // reading.
  for (YLookEntry& entry : l.table) entry = YLookEntry();
  // main supplies the placement and set the images to paint. They differ where the content lies on
  // another part than the body, such as a value button or a selected tab.
  const auto setEntry = [this, &l](std::int32_t kind, YStateImageSet& main, YStateImageSet& set, bool storeLayout,
                                   bool scaleAdjustment) {
    YLookEntry& entry = l.table[static_cast<std::size_t>(kind)];
    // Assigns just the placement base of the entry, by value, so a later change to the record
    // shows in the table after a new fill.
    static_cast<YContentPlacement&>(entry) = main;
    entry.set = &set;
    // The layout border comes from main even when another set is painted. Window and menu pass
    // false and leave theirs untouched.
    if (storeLayout) SetDefaultLayoutBorder(kind, {main.deflayoutborderx, main.deflayoutbordery});
    // Frames drawn for scale 1 get the borders that the scaled frame lines take.
    if (scaleAdjustment && main.GetNormalOversampling() <= 1) {
      // If ScaleX(8) gives 12, borderx grows by 4; if both results are 8, nothing changes. Just
      // the panel-like kinds ask for this.
      const std::int32_t sx = ScaleX(8);
      const std::int32_t sy = ScaleY(8);
      if (sx > 8 || sy > 8) {
        entry.borderx += sx - 8;
        entry.bordery += sy - 8;
      }
    }
  };
  const auto panel = [&](std::int32_t kind, YPanelLook& look, bool storeLayout) {
    setEntry(kind, look.image, look.image, storeLayout, true);
  };
  panel(style::kLookWindow, l.window, false);
  panel(style::kLookPanel, l.panel, true);
  panel(style::kLookControl, l.control, true);
  panel(style::kLookDisplay, *l.displayLook, true);
  panel(style::kLookEditor, *l.editorLook, true);
  panel(style::kLookMenu, l.menu, false);
  setEntry(style::kLookButton, l.button.image, l.button.image, true, false);
  setEntry(style::kLookCaptionButton, l.captionButton.image, l.captionButton.image, true, false);
  setEntry(style::kLookCheckBox, l.checkBox.image, l.checkBox.image, true, false);
  {
    // Makes room for the box beside the text, and must follow setEntry, which overwrites both
    // values. With a box width of 16 and a contentspace of 5, widening is 22 / 2 = 11. A border of
    // 11 more on both sides, shifted right by 11, moves the left edge by 22 and leaves the right
    // edge in place.
    YLookEntry& entry = l.table[style::kLookCheckBox];
    const std::int32_t widening =
        (l.checkBox.on.states[YStateImageSet::kNormal].width + l.checkBox.contentspace + 1) / 2;
    entry.borderx += widening;
    entry.contentoffsetx += widening;
  }
  const auto tracker = [&](std::int32_t kind, YTrackerLook& look) {
    setEntry(kind, look.image, look.enablevaluebutton ? look.valuebutton : look.image, true, false);
  };
  tracker(style::kLookTracker, l.tracker);
  tracker(style::kLookVTracker, l.vtracker);
  tracker(style::kLookProgressBar, l.progressBar);
  const auto knob = [&](std::int32_t kind, YKnobLook& look) {
    setEntry(kind, look.image, look.enablevaluebutton ? look.valuebutton : look.image, true, false);
  };
  knob(style::kLookRotator, l.rotator);
  knob(style::kLookKnob, l.knob);
  setEntry(style::kLookHScrollBar, l.hscrollBar.image, l.hscrollBar.image, true, false);
  setEntry(style::kLookVScrollBar, l.vscrollBar.image, l.vscrollBar.image, true, false);
  setEntry(style::kLookEdit, l.edit.image, l.edit.image, true, false);
  setEntry(style::kLookSwitcher, *l.valueSet, *l.valueSet, true, false);
  setEntry(style::kLookValue, *l.valueSet, *l.valueSet, true, false);
  setEntry(style::kLookSelector, *l.selectorSet, *l.selectorSet, true, false);
  setEntry(style::kLookTabSet, l.tabSet.image, l.tabSet.selecteditem, true, false);
  setEntry(style::kLookMenuBar, l.menuBar.image, l.menuBar.selecteditem, true, false);
}

bool YTexturedStyle::IsTextInverted(const YDrawOwner& control, std::uint8_t state) {
  // The two flags cancel out: a control that inverts its colours and has inverted text gives
  // false. A click flips the result once more if the entry says so; the range test guards the
  // table index.
  bool inverted = control.InvertsColors() != control.HasInvertedText();
  const std::int32_t kind = control.GetLookKind();
  if ((state & style::kStateClicked) != 0 && kind >= 0 && kind < style::kLookKindCount)
    inverted = inverted != Looks().table[static_cast<std::size_t>(kind)].invertclicked;
  return inverted;
}

// Sets the control's flag from the state's inversion mode. True is returned just for kByParent,
// and the item painters then call UpdateTextInversion.
bool YTexturedStyle::ApplyTextInversion(const YStateImage& state, YStyledControl& control) {
  switch (state.inversion) {
    case YRectangleShape::kNotInverted:
      control.SetInvertedText(false);
      return false;
    case YRectangleShape::kInverted:
      control.SetInvertedText(true);
      return false;
    case YRectangleShape::kByParent: {
      const YStyledControl* parent = control.GetStyledParent();
      // A control without a styled parent counts as not inverted.
      control.SetInvertedText(parent != nullptr && parent->HasInvertedText());
      return true;
    }
    default: {
      // Any other mode decides by the fill colour of the shape; the frame colour is fetched along
      // with it but has no say.
      std::uint32_t fillColor = 0;
      std::uint32_t frameColor = 0;
      state.GetShapeColors(control, fillColor, frameColor);
      const YColor c = YColor::FromARGB(fillColor);
      // The weights add up to 65535, so white gives 254, not 255. Pure blue gives 29 by weight but
      // 255 by the largest channel, so the metric can change the outcome for strong colours. A
      // brightness equal to the limit already inverts.
      const std::int32_t brightness = GetMetric(style::kMetricAutoColorInvertPhysical) != 0 ? (19595 * c.r + 38469 * c.g + 7471 * c.b) >> 16
                                                        : std::max({c.r, c.g, c.b});
      control.SetInvertedText(brightness >= GetMetric(style::kMetricAutoColorInvertLimit));
      return false;
    }
  }
}
