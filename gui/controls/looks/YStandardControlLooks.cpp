/*
 * Paints a control from its look kind and brings its text inversion up to date. PaintLook tries
 * the panel looks first, then the kinds drawn as one image set over the whole rectangle, and last
 * the kinds that need their own steps, such as check boxes, scroll bars, trackers and knobs. Its
 * result says whether the control's own painting is still to follow: false means the look has
 * already drawn that content. Knob painting and text inversion both go through ChooseKnobLook, so
 * they agree on the look in use.
 */
#include "gui/controls/looks/YStandardControlLooks.h"

#include <algorithm>

#include "foundation/graphics/YColor.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/looks/YKnobLookPainter.h"
#include "gui/controls/looks/YPanelLookPainter.h"
#include "gui/controls/looks/YTrackerLookPainter.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YProgressBar.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YValueEditor.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YTexturedStyle.h"
#include "values/YValue.h"

namespace {

// The right and bottom edges are inclusive: a control of 100 by 20 gives {0, 0, 99, 19}. Code that
// needs a height from this rectangle therefore uses rect.bottom + 1.
YRect PaintRect(const YControl& control) {
  const YSize size = control.GetEffectiveSize();
  return {0, 0, size.width - 1, size.height - 1};
}

// The kinds painted by one whole-rectangle set.
YStateImageSet* WholeSetOf(YTexturedLooks& looks, std::int32_t kind) {
  // The value and selector sets are pointers held by the looks. A null one ends like an unlisted
  // kind: PaintLook goes on to its own switch, which paints nothing for these kinds and returns
  // true.
  switch (kind) {
    case style::kLookButton:
      return &looks.button.image;
    case style::kLookCaptionButton:
      return &looks.captionButton.image;
    case style::kLookSwitcher:
    case style::kLookValue:
      return looks.valueSet;
    case style::kLookSelector:
      return looks.selectorSet;
    case style::kLookTabSet:
      return &looks.tabSet.image;
    case style::kLookMenuBar:
      return &looks.menuBar.image;
    default:
      return nullptr;
  }
}

}  // namespace

void YStandardControlLooks::InstallIfNone() {
  // Static storage keeps the object alive after this call, so the address given to Install stays
  // valid. Looks that are already installed are kept, which makes a repeated call harmless.
  static YStandardControlLooks looks;
  if (YControlLooks::Get() == nullptr) YControlLooks::Install(&looks);
}

std::int32_t YStandardControlLooks::GetNearestContainerKind(const YControl& control) {
  // The walk starts at the parent, so a control that has a panel look itself still gets the kind
  // of what surrounds it.
  for (const YControl* above = control.GetParent(); above != nullptr; above = above->GetParent())
    if (IsPanelLookKind(above->GetLookKind())) return above->GetLookKind();
  return style::kLookWindow;
}

// Only the nearest container decides. A knob in a display that lies in an editor takes variant 1;
// if that variant is null it falls back to the general look, not to the editor's variant 2.
YKnobLook& YStandardControlLooks::ChooseKnobLook(YTexturedLooks& looks, const YControl& control, bool rotator) {
  YKnobLook& own = rotator ? looks.rotator : looks.knob;
  const auto& variants = rotator ? looks.rotatorLooks : looks.knobLooks;
  std::size_t variant = 0;
  switch (GetNearestContainerKind(control)) {
    case style::kLookControl:
      variant = 0;
      break;
    case style::kLookDisplay:
      variant = 1;
      break;
    case style::kLookEditor:
      variant = 2;
      break;
    default:
      return own;
  }
  return variants[variant] != nullptr ? *variants[variant] : own;
}

bool YStandardControlLooks::PaintLook(YTexturedStyle& style, YStyledControl& styled, YDrawer& drawer) {
  auto* control = dynamic_cast<YControl*>(&styled);
  // True without painting: a styled object that is no YControl has no look kind to paint by, and
  // its own painting goes on.
  if (control == nullptr) return true;
  YTexturedLooks& looks = style.GetLooks();
  const std::int32_t kind = control->GetLookKind();
  const std::uint8_t d = control->GetDrawState();
  const YRect rect = PaintRect(*control);
  if (YPanelLook* panel = style.GetPanelLook(kind)) {
    PaintPanelLook(*panel, style, *control, drawer, rect, d);
    // The grip comes after the panel, whose background would otherwise cover it.
    if (kind == style::kLookWindow) PaintGrip(looks, *control, drawer);
    return true;
  }
  if (YStateImageSet* set = WholeSetOf(looks, kind)) {
    set->PaintState(*control, drawer, rect, d, true);
    return true;
  }
  switch (kind) {
    case style::kLookCheckBox:
      PaintCheck(looks, *control, drawer, rect, d);
      return true;
    case style::kLookHScrollBar:
    case style::kLookVScrollBar:
      PaintScrollBar(style, *control, drawer, rect, d);
      return true;
    case style::kLookTracker:
    case style::kLookVTracker:
    case style::kLookProgressBar:
      return PaintTracker(style, *control, drawer, rect, d);
    case style::kLookRotator:
    case style::kLookKnob:
      PaintKnobLook(ChooseKnobLook(looks, *control, kind == style::kLookRotator), style, drawer, *control);
      // The look wrote the knob's texts: the control's own caption painting would write the value again.
      return dynamic_cast<YValueEditor*>(control) == nullptr;
    default:
      return true;
  }
}

void YStandardControlLooks::PaintGrip(YTexturedLooks& looks, YControl& control, YDrawer& drawer) {
  if (!control.IsWindow() || !control.HasFlag(flags::kSizeable)) return;
  if (!control.HasFlag(flags::kResizableX) && !control.HasFlag(flags::kResizableY)) return;
  const YLookEntry& entry = looks.table[style::kLookWindow];
  const std::int32_t n = std::max(looks.window.image.states[YStateImageSet::kNormal].linewidth, 1);
  // Distance of the triangle's far corners from the window's edge. With a line width of 2 and
  // borders of 12 and 20 it is max(7, 12 * 15 / 10) = 18. The lower bound n + 5 keeps the legs, e
  // - 1 - n long, at 4 or more even when the borders are zero.
  const std::int32_t e = std::max(n + 5, std::min(entry.borderx, entry.bordery) * 15 / 10);
  const YSize size = control.GetEffectiveSize();
  const std::int32_t w = size.width;
  const std::int32_t h = size.height;
  // The right angle points to the window's bottom right corner, just inside the frame line. For a
  // window of 200 by 100 with n = 2 and e = 18 the corners are (181, 96), (196, 96) and (196, 81).
  drawer.FillTriangle({w - 1 - e, h - 2 - n}, {w - 2 - n, h - 2 - n}, {w - 2 - n, h - 1 - e}, 0xFF000000u, 1);
}

void YStandardControlLooks::PaintCheck(YTexturedLooks& looks, YControl& control, YDrawer& drawer, const YRect& rect,
                                       std::uint8_t d) {
  auto* box = dynamic_cast<YCheckBox*>(&control);
  // Membership in a group is enough for the radio look, even without the option. A control that is
  // no YCheckBox gets the check box frame and no mark.
  const bool radio = box != nullptr && ((box->GetOptions() & YCheckBox::kRadioButton) != 0 || box->GetGroup() != nullptr);
  YCheckLook& look = radio ? looks.radioButton : looks.checkBox;
  look.image.PaintState(control, drawer, rect, d, true);
  if (box == nullptr) return;
  const std::int32_t check = box->GetCheck();
  const std::int32_t b = look.image.borderx;
  // The mark column takes its width from the check box's "on" mark, for radio buttons too.
  const std::int32_t g = looks.checkBox.on.states[YStateImageSet::kNormal].width;
  // Raises for a state outside 0 to 2.
  if (const YCaptionRef* image = box->GetStateImage(check)) {
    const YSize size = YCaption::GetSize(*image, drawer);
    YCaption::Paint(*image, drawer, {b, 0, b + std::max(size.width, g), rect.bottom}, -1, 255);
    return;
  }
  // GetStateImage has let only 0, 1 and 2 through, so the last branch stands for 1.
  YStateImageSet& mark = check == 2 ? look.grayed : check == 0 ? look.off : look.on;
  const YSize markSize = mark.GetNormalSize();
  // Centres the mark in the column of width g that starts at the border b. With g = 16, b = 4 and
  // a mark 13 wide, left is (16 - 13 + 8 + 1) / 2 = 6, so the mark covers 6 to 18 in the column 4
  // to 19.
  const std::int32_t left = (g - markSize.width + 2 * b + 1) / 2;
  const std::int32_t top = (rect.bottom + 1 - markSize.height) / 2;
  mark.PaintState(control, drawer, {left, top, left + markSize.width - 1, top + markSize.height - 1}, d, false);
}

void YStandardControlLooks::PaintScrollBar(YTexturedStyle& style, YControl& control, YDrawer& drawer,
                                           const YRect& rect, std::uint8_t d) {
  const bool horizontal = control.GetLookKind() == style::kLookHScrollBar;
  YScrollBarLook& look = horizontal ? style.GetLooks().hscrollBar : style.GetLooks().vscrollBar;
  bool dark = false;
  if (const YControl* parent = control.GetParent()) {
    const YColor background = YColor::FromARGB(style.GetColor(style::kColorShape, parent, parent->GetDrawState()));
    // The brightest channel decides, not an average: (100, 90, 127) is dark, (10, 10, 200) is not.
    // Without a parent the normal images are used.
    dark = std::max({background.r, background.g, background.b}) < 128;
  }
  (dark ? look.imagedark : look.image).PaintState(control, drawer, rect, d, true);
  auto* bar = dynamic_cast<YScrollBar*>(&control);
  if (bar == nullptr) return;
  // Has to come before the thumb is read: start and end depend on the arrow length and minimal
  // thumb size that the current style gives.
  bar->ComputeThumb(style.ScrollBarArrowLength(control), style.ScrollBarMinimalThumb(control));
  const std::int32_t start = bar->GetThumbStart();
  const std::int32_t end = bar->GetThumbEnd();
  const YRect locator = horizontal ? YRect{start, 0, end, rect.bottom} : YRect{0, start, rect.right, end};
  (dark ? look.locatordark : look.locator).PaintState(control, drawer, locator, d, true);
}

bool YStandardControlLooks::PaintTracker(YTexturedStyle& style, YControl& control, YDrawer& drawer, const YRect& rect,
                                         std::uint8_t d) {
  YTexturedLooks& looks = style.GetLooks();
  const std::int32_t kind = control.GetLookKind();
  auto* editor = dynamic_cast<YValueEditor*>(&control);
  if (kind == style::kLookProgressBar) {
    const auto* bar = dynamic_cast<const YProgressBar*>(&control);
    // A progress bar is a range from 0 to its progress, without a value button. A control of this
    // kind that is no YProgressBar shows an empty progress of 0.
    const double fraction = bar != nullptr ? bar->GetNormalizedValue(bar->GetProgress()) : 0.0;
    return PaintTrackerLook(looks.progressBar, style, control, drawer, 0.0, fraction, rect, d, false);
  }
  double first = kAbsentTrackerValue;
  double second = kAbsentTrackerValue;
  if (editor != nullptr && editor->GetValue() != nullptr) {
    if (editor->GetMaximum() != nullptr) {
      first = editor->GetValue()->GetNormalized();
      second = editor->GetMaximum()->GetNormalized();
    } else {
      // A lone value is passed as the second one. The absent first leaves that end of the range at
      // the track's edge, so the selector fills from there up to the value.
      second = editor->GetValue()->GetNormalized();
    }
  }
  return PaintTrackerLook(kind == style::kLookTracker ? looks.tracker : looks.vtracker, style, control, drawer, first,
                          second, rect, d, control.HasTrackerValueButton());
}

void YStandardControlLooks::UpdateTextInversion(YTexturedStyle& style, YStyledControl& styled) {
  auto* control = dynamic_cast<YControl*>(&styled);
  if (control == nullptr || control->HasFlag(flags::kInheritsEnabled)) return;
  YTexturedLooks& looks = style.GetLooks();
  const std::int32_t kind = control->GetLookKind();
  YStateImageSet* set = nullptr;
  if (kind == style::kLookRotator || kind == style::kLookKnob)
    set = &ChooseKnobLook(looks, *control, kind == style::kLookRotator).valuebutton;
  else if (kind >= 0 && kind < style::kLookKindCount)
    set = looks.table[static_cast<std::size_t>(kind)].set;
  // Without an image set of its own the control takes over its parent's present flag, so a parent
  // has to be updated before its children for a change to reach them.
  if (set == nullptr) {
    const YControl* parent = control->GetParent();
    control->SetInvertedText(parent != nullptr && parent->HasInvertedText());
    return;
  }
  std::uint8_t alpha = 255;
  // Uses the state that painting would choose for this draw state. The alpha is not needed here,
  // and the clamp keeps the index within the states 0 to 6.
  const std::int32_t state = set->ChooseState(control->GetDrawState(), alpha);
  style.ApplyTextInversion(set->states[static_cast<std::size_t>(std::clamp(state, 0, 6))], *control);
}
