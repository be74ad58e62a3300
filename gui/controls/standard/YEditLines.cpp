// The edit's rows, scroll bars, scrolling and hit testing.
#include <algorithm>

#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/styles/YStyle.h"

namespace {

std::int32_t Width(const YRect& rect) { return rect.right - rect.left + 1; }
std::int32_t Height(const YRect& rect) { return rect.bottom - rect.top + 1; }

// The units of the next wrapped row from start, by the font's word-wrap rule (a line feed ends a
// row and belongs to it; an overlong row breaks after its last space or tab, else after the units
// that fit). Only the row itself is measured, so rebuilding all rows stays linear in the text. A
// row takes at least one unit, however narrow the area.
std::int32_t WrapLength(const YFont& font, const char16_t* units, std::int32_t count, std::int32_t maxWidth) {
  std::int32_t total = 0, breakAt = -1, index = 0;
  for (; index < count; ++index) {
    const char16_t unit = units[index];
    if (unit == u'\n') return index + 1;
    if (unit < 32 && unit != u'\t') {
      breakAt = index + 1;
      continue;
    }
    const std::int32_t next = total + font.GetCharacterWidth(unit);
    if (next > maxWidth) break;
    if (unit == u' ' || unit == u'\t') breakAt = index + 1;
    total = next;
  }
  if (index == count) return count;
  return std::max(1, breakAt > 0 ? breakAt : index);
}

// Borrowed 8-bit texts are widened once, so the rows can read units.
const char16_t* UnitsOf(YString& text) {
  if (text.IsBorrowed()) text.Resize(text.GetLength());
  return text.GetUnits();
}

std::int32_t UnitsWidth(const YFont& font, const char16_t* units, std::int32_t count) {
  std::int32_t width = 0;
  for (std::int32_t index = 0; index < count; ++index) width += font.GetCharacterWidth(units[index]);
  return width;
}

}  // namespace

const YFont* YEdit::GetMeasuringFont() const {
  YStyle* style = GetStyle();
  return style != nullptr ? style->GetFont(GetFontIndex(), this, GetDrawState()) : nullptr;
}

std::int32_t YEdit::GetLineHeight() const {
  const YFont* font = GetMeasuringFont();
  const YFontFace* face = font != nullptr ? font->GetFace() : nullptr;
  return face != nullptr ? face->LineHeight : 0;
}

YString YEdit::GetDisplayText() const {
  if (!IsMasked()) return *text;
  YString shown;
  shown.Resize(text->GetLength());
  for (std::int32_t index = 0; index < text->GetLength(); ++index) shown.Append(maskCharacter);
  return shown;
}

void YEdit::RebuildLines() {
  if (!IsMultiLine()) {
    UpdateScrollBars();
    return;
  }
  lines.clear();
  const YRect area = GetTextRect(GetClientRect());
  const std::int32_t width = Width(area);
  if (width < 1) return;
  const YFont* font = GetMeasuringFont();
  const char16_t* units = UnitsOf(*text);
  const std::int32_t length = text->GetLength();
  widestLine = 0;
  if (WrapsLines() && font != nullptr) {
    for (std::int32_t e = 0; e < length;) {
      const std::int32_t rest = length - e;
      const std::int32_t f = WrapLength(*font, units + e, rest, width - 1);
      const bool endsWithFeed = units[e + f - 1] == u'\n';
      lines.push_back({e, endsWithFeed ? f - 1 : f});
      if (f == rest && endsWithFeed) {
        lines.push_back({e + f, 0});
        break;
      }
      e += f;
    }
  } else {
    std::int32_t start = 0;
    for (std::int32_t index = 0; index <= length; ++index) {
      if (index < length && units[index] != u'\n') continue;
      lines.push_back({start, index - start});
      if (font != nullptr) widestLine = std::max(widestLine, UnitsWidth(*font, units + start, index - start));
      start = index + 1;
    }
  }
  if (lines.empty()) lines.push_back({0, 0});
  const std::int32_t count = std::int32_t(lines.size());
  firstVisibleLine = std::clamp(firstVisibleLine, 0, count - 1);
  const std::int32_t lineHeight = GetLineHeight();
  linesPerPage = lineHeight > 0 ? Height(area) / lineHeight : 1;
  UpdateScrollBars();
}

void YEdit::UpdateScrollBars() {
  if (!IsMultiLine()) {
    verticalBar->SetVisible(false);
    horizontalBar->SetVisible(false);
    return;
  }
  const std::int32_t width = Width(GetTextRect(GetClientRect()));
  horizontalBar->SetVisible(!WrapsLines());
  if (!WrapsLines()) {
    const std::int32_t page = std::max(1, std::min(widestLine + 1, width - 1));
    const std::int32_t position = std::max(0, std::min(widestLine + 1 - page, horizontalScroll));
    horizontalBar->SetRange(0, widestLine, position, page, false);
    horizontalScroll = horizontalBar->GetScrollPosition();
  }
  const std::int32_t count = std::int32_t(lines.size());
  verticalBar->SetVisible(true);
  const std::int32_t page = std::max(1, std::min(linesPerPage, count));
  const std::int32_t position = std::max(0, std::min(count - page, firstVisibleLine));
  verticalBar->SetRange(0, std::max(0, count - 1), position, page, false);
  firstVisibleLine = verticalBar->GetScrollPosition();
}

std::int32_t YEdit::GetCaretLine() const {
  const std::int32_t count = std::int32_t(lines.size());
  if (count == 0) return -1;
  const std::int32_t at = Clamped(caret);
  // Rows are in text order: the first row whose end reaches the caret.
  const auto found = std::lower_bound(lines.begin(), lines.end(), at,
                                      [](const Line& line, std::int32_t position) { return line.start + line.length < position; });
  if (found == lines.end()) return count - 1;
  const std::int32_t row = std::int32_t(found - lines.begin());
  return found->start <= at ? row : std::max(0, row - 1);
}

void YEdit::EnsureCaretVisible() {
  if (!IsMultiLine()) return;
  const std::int32_t row = GetCaretLine();
  if (row < 0) return;
  bool changed = false;
  if (row < firstVisibleLine) {
    firstVisibleLine = row;
    changed = true;
  } else if (row >= firstVisibleLine + linesPerPage) {
    firstVisibleLine = row - linesPerPage + 1;
    changed = true;
  }
  if (changed) {
    UpdateScrollBars();
    Invalidate();
  }
  if (WrapsLines()) return;
  const YFont* font = GetMeasuringFont();
  if (font == nullptr) return;
  const Line& line = lines[std::size_t(row)];
  const std::int32_t c = UnitsWidth(*font, UnitsOf(*text) + line.start, Clamped(caret) - line.start);
  const std::int32_t width = Width(GetTextRect(GetClientRect()));
  std::int32_t scroll = horizontalScroll;
  if (c < horizontalScroll) {
    scroll = std::max(c, 0);
  } else if (c >= horizontalScroll + width) {
    scroll = std::max(c - width + 1, 0);
  }
  if (scroll == horizontalScroll) return;
  horizontalScroll = scroll;
  UpdateScrollBars();
  Invalidate();
}

std::int32_t YEdit::HitTest(std::int32_t x, std::int32_t y) {
  if (IsTextCentred()) return Clamped(caret);
  const YRect area = GetTextRect(GetClientRect());
  const YFont* font = GetMeasuringFont();
  if (IsMultiLine()) {
    if (lines.empty()) return 0;
    const std::int32_t lineHeight = std::max(1, GetLineHeight());
    const std::int32_t count = std::int32_t(lines.size());
    const std::int64_t offset = std::int64_t(y) + std::int64_t(lineHeight) * firstVisibleLine - area.top;
    const std::int32_t row = std::int32_t(std::clamp<std::int64_t>(offset / lineHeight, 0, count - 1));
    const Line& line = lines[std::size_t(row)];
    if (font == nullptr) return line.start;
    const std::int32_t pixels = x + horizontalScroll - area.left;
    return line.start + std::max(0, font->GetFittingLength(text->Mid(line.start, line.length), pixels, nullptr));
  }
  const YString shown = GetDisplayText();
  const std::int32_t s = std::clamp(horizontalScroll, 0, shown.GetLength());
  std::int32_t a = x - area.left;
  if (font == nullptr) return s;
  if (a >= 0) return s + font->GetFittingLength(shown.Mid(s, shown.GetLength() - s), a, nullptr);
  for (std::int32_t index = s - 1; index >= 0; --index) {
    a += font->GetCharacterWidth(shown[index]);
    if (a >= 0) return index;
  }
  return 0;
}

std::int32_t YEdit::OnScrolled(YControlEventArgs&) {
  firstVisibleLine = verticalBar->GetScrollPosition();
  horizontalScroll = horizontalBar->GetScrollPosition();
  Invalidate();
  return 0;
}

void YEdit::GetContentSize(std::int32_t&, std::int32_t& height) { height = rows * GetLineHeight(); }

void YEdit::UpdatePlacement() {
  YControl::UpdatePlacement();
  RebuildLines();
}
