/*
 * Answers layout questions for textured controls: where the content goes, how large a control must
 * be for it, and where a tracker's value button and travel lie. Borders and offsets come from the
 * look table, so the style must have been read before. Trackers, knobs and scroll bars have rules
 * of their own, while the other kinds start from the YStyle result, which is then adjusted.
 * Rectangles are inclusive, so a width is right - left + 1.
 */
#include <algorithm>

#include "gui/styles/YControlLooks.h"
#include "gui/styles/YStyledControl.h"
#include "gui/styles/YTexturedStyle.h"

namespace {

bool IsClicked(const YStyledControl& control) { return (control.GetDrawState() & style::kStateClicked) != 0; }

// A caption button that its row holds lower than its least height (a presets bar on a small
// caption row) keeps its content's height, centred: its borders give way, not its icon or text.
void KeepContentHeight(const YStyledControl& control, YRect& rect) {
  const std::int32_t height = control.GetMeasuredSize().height;
  const std::int32_t shortfall = control.GetMinimalSize().height - height;
  if (shortfall <= 0) return;
  // For a measured height of 20, a least height of 26 and a rectangle from 5 to 14, the shortfall
  // is 6 and the content 10 + 6 = 16 high, placed from 2 to 17. The minimum keeps it from growing
  // taller than the control.
  const std::int32_t content = std::min(height, rect.bottom - rect.top + 1 + shortfall);
  rect.top = (height - content) / 2;
  rect.bottom = rect.top + content - 1;
}

}  // namespace

// Gives null for kinds that have no panel, which GetCaptionLook passes on and GetCaptionHeight
// turns into 0.
YPanelLook* YTexturedStyle::GetPanelLook(std::int32_t lookKind) {
  YTexturedLooks& l = Looks();
  switch (lookKind) {
    case style::kLookWindow:
      return &l.window;
    case style::kLookPanel:
      return &l.panel;
    case style::kLookControl:
      return &l.control;
    case style::kLookDisplay:
      // The pointer is null until the looks have been read; the control look serves then too.
      return l.displayLook != nullptr ? l.displayLook : &l.control;
    case style::kLookEditor:
      return l.editorLook != nullptr ? l.editorLook : &l.control;
    case style::kLookEdit:
      return &l.edit;
    case style::kLookMenu:
      return &l.menu;
    default:
      return nullptr;
  }
}

YCaptionLook* YTexturedStyle::GetCaptionLook(std::int32_t lookKind, std::int32_t captionType) {
  YPanelLook* panel = GetPanelLook(lookKind);
  if (panel == nullptr) return nullptr;
  switch (captionType) {
    case style::kCaptionSmall:
      return &panel->smallCaption;
    case style::kCaptionNormal:
      return &panel->normalCaption;
    case style::kCaptionLarge:
      return &panel->largeCaption;
    default:
      return nullptr;
  }
}

std::int32_t YTexturedStyle::GetCaptionHeight(std::int32_t lookKind, std::int32_t captionType, bool windowFrame) {
  const YCaptionLook* caption = GetCaptionLook(lookKind, captionType);
  if (caption == nullptr) return 0;
  // With a captionheight of 20 and a topborder of 3 this is 23, or 20 for a window frame.
  return caption->captionheight + (windowFrame ? 0 : caption->topborder);
}

YSize YTexturedStyle::GetLookBorders(std::int32_t lookKind, std::int32_t) {
  // A kind outside the table has no borders; the test also keeps the index in range.
  if (lookKind < 0 || lookKind >= style::kLookKindCount) return {};
  const YLookEntry& entry = Looks().table[static_cast<std::size_t>(lookKind)];
  return {entry.borderx, entry.bordery};
}

// Runs the look's geometry over the whole control and returns the value button, with the ends of
// the travel in start and end. The button is empty, with right below left, when there is none.
YRect YTexturedStyle::TrackerGeometry(const YStyledControl& control, const YTrackerLook& look, std::int32_t& start,
                                      std::int32_t& end) {
  const YSize size = control.GetMeasuredSize();
  YRect rect{0, 0, size.width - 1, size.height - 1};
  YSize pointer;
  YRect button;
  look.ComputeGeometry(*this, rect, pointer, button, start, end, control.HasTrackerValueButton());
  return button;
}

YRect YTexturedStyle::TrackerValueButtonRect(const YStyledControl& control, YTrackerLook& look) {
  std::int32_t start = 0;
  std::int32_t end = 0;
  return TrackerGeometry(control, look, start, end);
}

YRect YTexturedStyle::GetTrackerValueButtonRect(const YStyledControl& control) {
  return TrackerValueButtonRect(control, Looks().tracker);
}

YRect YTexturedStyle::GetVTrackerValueButtonRect(const YStyledControl& control) {
  return TrackerValueButtonRect(control, Looks().vtracker);
}

double YTexturedStyle::TrackerPositionToValue(const YStyledControl& control, std::int32_t position) {
  std::int32_t start = 0;
  std::int32_t end = 0;
  TrackerGeometry(control, Looks().tracker, start, end);
  // A track with no travel maps every column to the start.
  if (end <= start) return 0.0;
  // The result is not clamped. With a travel from 10 to 110, position 35 gives 0.25 and position 0
  // gives -0.1.
  return static_cast<double>(position - start) / (end - start);
}

std::int32_t YTexturedStyle::KnobImageHeight(const YKnobLook& look) {
  const YStateImage& normal = look.image.states[YStateImageSet::kNormal];
  if (normal.images.IsEmpty()) return 0;
  // An image drawn oversampled is reduced to its nominal height before scaling: 64 at an
  // oversampling of 2 counts as 32. The std::max prevents a division by zero.
  return ScaleY(normal.imageSize.height / std::max(look.image.GetNormalOversampling(), 1));
}

void YTexturedStyle::GetContentRect(const YStyledControl& control, YRect& frame, YRect& content) {
  const std::int32_t kind = control.GetLookKind();
  const YSize size = control.GetMeasuredSize();
  if ((kind == style::kLookTracker && Looks().tracker.enablevaluebutton) ||
      (kind == style::kLookVTracker && Looks().vtracker.enablevaluebutton)) {
    if (control.HasTrackerValueButton()) {
      content = kind == style::kLookTracker ? GetTrackerValueButtonRect(control) : GetVTrackerValueButtonRect(control);
      frame = content;
      // The button is left out when the track is too narrow for it, so the general rule takes
      // over.
      if (content.right < content.left || content.bottom < content.top) YStyle::GetContentRect(control, frame, content);
    } else {
      YStyle::GetContentRect(control, frame, content);
    }
  } else if (kind == style::kLookRotator || kind == style::kLookKnob) {
    const YKnobLook& look = kind == style::kLookRotator ? Looks().rotator : Looks().knob;
    const std::int32_t s = KnobImageHeight(look);
    // The image is s high and centred vertically. For a control of 120 by 40, s of 32 and scaled
    // borders of 2, top is 4 and bottom 35. With a value button the content is then 33, 6, 117,
    // 33, starting right of the image; without one it starts at 2, over the image.
    const std::int32_t top = (size.height - s) / 2;
    const std::int32_t bottom = top + s - 1;
    const YSize borders = GetLookBorders(kind, 0);
    const std::int32_t bx = ScaleX(borders.width);
    const std::int32_t by = ScaleY(borders.height);
    content = {look.enablevaluebutton ? bx + s - 1 : bx, top + by, size.width - 1 - bx, bottom - by};
    frame = content;
  } else {
    YStyle::GetContentRect(control, frame, content);
    if (kind == style::kLookCaptionButton) {
      // Must come before the offsets at the end, since it sets the top anew and would discard
      // them.
      KeepContentHeight(control, frame);
      KeepContentHeight(control, content);
    }
  }
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  // Shifts from the table apply to every branch above; for a check box they carry the room made
  // for its box.
  if (kind >= 0 && kind < style::kLookKindCount) {
    cx = Looks().table[static_cast<std::size_t>(kind)].contentoffsetx;
    cy = Looks().table[static_cast<std::size_t>(kind)].contentoffsety;
  }
  // A pressed button moves its content by the look's amounts, on top of the fixed offset.
  if ((kind == style::kLookButton || kind == style::kLookCaptionButton) && IsClicked(control)) {
    const YButtonLook& button = kind == style::kLookButton ? Looks().button : Looks().captionButton;
    cx += button.contentmovex;
    cy += button.contentmovey;
  }
  for (YRect* rect : {&frame, &content}) {
    rect->left += cx;
    rect->right += cx;
    rect->top += cy;
    rect->bottom += cy;
  }
}

YSize YTexturedStyle::GetSizeForContent(const YStyledControl& control, YSize content, bool flag) {
  const std::int32_t kind = control.GetLookKind();
  if (kind == style::kLookRotator || kind == style::kLookKnob) {
    const YKnobLook& look = kind == style::kLookRotator ? Looks().rotator : Looks().knob;
    const YSize borders = GetLookBorders(kind, 0);
    const std::int32_t bx = ScaleX(borders.width);
    const std::int32_t by = ScaleY(borders.height);
    const std::int32_t s = KnobImageHeight(look);
    // A value button sits beside the image, so the widths add up; otherwise the content lies on
    // the image and the larger one wins. Content of 40, s of 32 and bx of 2 need 76 with the
    // button and 44 without.
    const std::int32_t width = look.enablevaluebutton ? content.width + s + 2 * bx : std::max(content.width + 2 * bx, s);
    return {width, std::max(content.height + 2 * by, s)};
  }
  if (kind == style::kLookHScrollBar || kind == style::kLookVScrollBar) {
    const YScrollBarLook& look = kind == style::kLookHScrollBar ? Looks().hscrollBar : Looks().vscrollBar;
    const YSize image = look.image.GetNormalSize();
    // Returns here, so neither the general borders nor the caption row widen a scroll bar. Both
    // directions respect scrollBarSize and the image.
    return {std::max(content.width, std::max(look.scrollBarSize, image.width)),
            std::max(content.height, std::max(look.scrollBarSize, image.height))};
  }
  YSize size = YStyle::GetSizeForContent(control, content, flag);
  // The caption row (its text and its buttons) is part of the content: a control is never
  // narrower than its row, so no button covers the caption and none is squeezed under its text.
  if (control.GetCaptionType() != style::kCaptionNone && GetCaptionLook(kind, control.GetCaptionType()) != nullptr)
    if (YControlLooks* painter = YControlLooks::Get()) size.width = std::max(size.width, painter->GetCaptionRowWidth(control));
  if (kind == style::kLookProgressBar) {
    const YSize image = Looks().progressBar.image.GetNormalSize();
    // The image set gives a lower bound, so a bar with little content is not smaller than its
    // normal image.
    size = {std::max(size.width, image.width), std::max(size.height, image.height)};
  }
  return size;
}
