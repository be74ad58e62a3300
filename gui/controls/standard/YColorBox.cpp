/*
 * Paints a colour swatch and, over it, the caption if there is one. Paint takes its fill from
 * GetShownColor, and ShowsCaption decides both whether the text control paints on top and whether
 * the caption counts towards the content size. The cursor may come from another control.
 */
#include "gui/controls/standard/YColorBox.h"

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"

YColorBox::YColorBox(YControl* parent, const YString& name)
    : YTextControl(parent, name, YCaptionRef(YString(), YCaption::kSingleLineCentred)) {
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kNoStateRepaint, true);
  SetControlType(style::kLookNoBackground);
}

std::uint32_t YColorBox::GetShownColor(YDrawer& drawer) const {
  const std::uint32_t color = (explicitColor >> 24) != 0 ? explicitColor : drawer.GetStyleColor(styleColorIndex);
  // Adding 1 before the shift keeps full values full: alpha 255 with opacity 255 stays 255, and
  // with opacity 128 gives 128.
  const std::uint32_t a1 = (((color >> 24) + 1) * opacity) >> 8;
  const std::uint32_t alpha = ((a1 + 1) * (drawer.GetStyleColor(style::kColorShape) >> 24)) >> 8;
  return (color & 0x00FFFFFFu) | alpha << 24;
}

bool YColorBox::ShowsCaption() {
  const YCaptionRef shown = GetCaption(nullptr, {});
  const YCaption& caption = shown.Get();
  // An icon, a custom painter or markup counts as a caption even when the text is empty.
  if ((caption.ContentFlags & (YCaption::kHasIcon | YCaption::kCustomPainter | YCaption::kMarkup)) != 0) return true;
  return !YCaption::GetText(shown).IsEmpty();
}

void YColorBox::GetContentSize(std::int32_t& width, std::int32_t& height) {
  width = 1;
  height = 1;
  if (ShowsCaption()) YTextControl::GetContentSize(width, height);
}

void YColorBox::Paint(YDrawer& drawer) {
  SetFlag(flags::kPaintScratch, false);
  SetFlag(flags::kPaintScratchKept, false);
  const YRect& frame = GetFrameRect();
  const YRect box{frame.left + inset, frame.top + inset, frame.right - inset, frame.bottom - inset};
  const std::uint32_t color = GetShownColor(drawer);
  if (cornerRadius > 0) {
    drawer.FillRoundRectangle(box, cornerRadius, color, kPaintAlphaBlend);
  } else {
    drawer.FillRectangle(box, color, kPaintAlphaBlend);
  }
  if (ShowsCaption()) YTextControl::Paint(drawer);
}

std::int32_t YColorBox::GetCursorShape(YPoint point) {
  if (HasFlag(flags::kClickable)) return 4;
  if (IsWindow()) return YControl::GetCursorShape(point);
  if (forcesLinkCursor) return 4;
  if (cursorTarget != nullptr) {
    const YPoint here = GetWindowPosition();
    const YPoint there = cursorTarget->GetWindowPosition();
    // The point is moved from this box's coordinates to the target's: with the box at 100,50 and
    // the target at 80,40, the point 5,5 becomes 25,15.
    return cursorTarget->GetCursorShape({point.x + here.x - there.x, point.y + here.y - there.y});
  }
  return 0;
}
