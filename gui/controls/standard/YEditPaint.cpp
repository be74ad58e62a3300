// The edit's painting: text, inverted selection, caret and hint; and the caret's blink.
#include <algorithm>

#include "gui/controls/standard/YEdit.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"

namespace {

constexpr std::uint32_t kInvertColor = 0xFFFFFFFF;
constexpr std::int32_t kTextMode = 1;
constexpr std::int32_t kHintFont = 2;
constexpr std::uint8_t kCentredFlag = 0x01;
constexpr std::uint8_t kRowFlags = 0x10;
constexpr std::uint8_t kLineFlags = 0x18;

std::int32_t UnitsWidth(const YFont* font, const YString& text, std::int32_t from, std::int32_t to) {
  if (font == nullptr) return 0;
  std::int32_t width = 0;
  to = std::min(to, text.GetLength());
  for (std::int32_t index = std::max(0, from); index < to; ++index) width += font->GetCharacterWidth(text[index]);
  return width;
}

void Invert(YDrawer& drawer, std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
  if (right >= left) drawer.FillRectangle({left, top, right, bottom}, kInvertColor, kPaintInvert);
}

}  // namespace

void YEditCaretTimer::Fire() { edit.ToggleCaret(); }

// The blink repaints the edit alone, at once, instead of waiting for the next window update.
void YEdit::ToggleCaret() {
  caretVisible = 1 - caretVisible;
  RepaintNow();
}

std::int32_t YEdit::SettleFirstShown(const YFont* font, const YString& shown, std::int32_t width) {
  const std::int32_t length = shown.GetLength();
  const std::int32_t at = Clamped(caret);
  const std::int32_t before = horizontalScroll;
  std::int32_t s;
  if (UnitsWidth(font, shown, 0, length) < width - 1) {
    s = 0;
  } else if (at < horizontalScroll) {
    s = at;
  } else {
    s = std::clamp(horizontalScroll, 0, length);
    std::int32_t span = UnitsWidth(font, shown, s, at);
    while (s < length && span > width - 1) span -= font->GetCharacterWidth(shown[s++]);
  }
  horizontalScroll = s;
  if (horizontalScroll != before) UpdateScrollBars();
  return s;
}

void YEdit::PaintMultiLine(YDrawer& drawer, const YFont* font, std::uint32_t color, const YRect& area,
                           std::int32_t first, std::int32_t last, bool selection) {
  const std::int32_t lineHeight = std::max(1, GetLineHeight());
  const std::int32_t left = area.left - horizontalScroll;
  const std::uint8_t flags = std::uint8_t(kRowFlags | (IsTextCentred() ? kCentredFlag : 0));
  const std::int32_t count = std::int32_t(lines.size());
  const std::int32_t at = Clamped(caret);
  const std::int32_t length = text->GetLength();
  const bool caretShown = caretVisible == 1 && !IsReadOnly();
  for (std::int32_t row = std::max(0, firstVisibleLine), top = area.top; row < count && top <= area.bottom;
       ++row, top += lineHeight) {
    const Line& line = lines[std::size_t(row)];
    // Rows may be older than a text that LoadState put in; they never read past it.
    const std::int32_t start = std::min(line.start, length);
    const std::int32_t units = std::min(line.length, length - start);
    const std::int32_t bottom = top + lineHeight - 1;
    drawer.AlignedTextOut(font, {left, top, area.right, bottom}, text->Mid(start, units), flags, color, kTextMode);
    if (selection) {
      const std::int32_t from = std::max(first - start, 0), to = std::min(last - start, units - 1);
      if (from <= to) {
        const std::int32_t x = left + UnitsWidth(font, *text, start, start + from);
        Invert(drawer, x, x + UnitsWidth(font, *text, start + from, start + to + 1) - 1, top, bottom);
      }
    }
    const std::int32_t offset = at - start;
    if (caretShown && ((offset >= 0 && offset <= units) || row == count - 1)) {
      const std::int32_t x = left + UnitsWidth(font, *text, start, at);
      Invert(drawer, x, x, top, bottom);
    }
  }
}

void YEdit::PaintSingleLine(YDrawer& drawer, const YFont* font, std::uint32_t color, const YRect& area,
                            const YString& shown, std::int32_t first, std::int32_t last, bool selection) {
  const std::int32_t width = area.right - area.left + 1;
  const std::int32_t s = SettleFirstShown(font, shown, width);
  const std::uint8_t flags = std::uint8_t(kLineFlags | (IsTextCentred() ? kCentredFlag : 0));
  drawer.AlignedTextOut(font, area, shown.Mid(s, shown.GetLength() - s), flags, color, kTextMode);
  if (selection) {
    const std::int32_t from = std::max(first - s, 0) + s, to = last;
    if (to >= from) {
      const std::int32_t x = area.left + UnitsWidth(font, shown, s, from);
      Invert(drawer, x, x + UnitsWidth(font, shown, from, to + 1) - 1, area.top, area.bottom);
    }
  }
  const std::int32_t at = Clamped(caret);
  if (caretVisible == 1 && !IsReadOnly() && at >= s) {
    const std::int32_t x = area.left + UnitsWidth(font, shown, s, at);
    Invert(drawer, x, x, area.top, area.bottom);
  }
}

void YEdit::Paint(YDrawer& drawer) {
  const YString shown = GetDisplayText();
  if (shown.IsEmpty()) CollapseSelection();
  const YFont* font = drawer.GetStyleFont(GetFontIndex());
  const std::uint32_t color = drawer.GetStyleColor(textColorIndex);
  std::int32_t first, last;
  const bool selection = GetSelectionRange(first, last);
  const YRect area = GetTextRect(GetClientRect());
  const YRect clip = drawer.GetClipRect();
  const YRect cut{std::max(clip.left, area.left), std::max(clip.top, area.top), std::min(clip.right, area.right),
                  std::min(clip.bottom, area.bottom)};
  if (cut.left > cut.right || cut.top > cut.bottom) return;
  drawer.SetClipRect(cut);
  if (!shown.IsEmpty() || HasFocus()) {
    if (IsMultiLine()) {
      PaintMultiLine(drawer, font, color, area, first, last, selection);
    } else {
      PaintSingleLine(drawer, font, color, area, shown, first, last, selection);
    }
  } else if (!hintText.IsEmpty()) {
    const std::uint8_t flags = std::uint8_t(kLineFlags | (IsTextCentred() ? kCentredFlag : 0));
    drawer.AlignedTextOut(drawer.GetStyleFont(kHintFont), area, hintText, flags, color, kTextMode);
  }
  drawer.SetClipRect(clip);
}
