/*
 * Keeps a position within an inclusive range, less one page, and moves it by mouse, wheel, keys or
 * calls. Most moves go through MoveTo, which clamps, repaints and notifies only on a real change.
 * Mouse input passes to the style's ScrollBarClick, while HandleMouse holds the dragging logic and
 * works on the thumb pixels that ComputeThumb stored, so ComputeThumb has to run first with the
 * same arrow length. Sums are done in 64 bits and brought back by ToInt32, because range limits
 * near the ends of 32 bits would overflow.
 */
#include "gui/controls/standard/YScrollBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/standard/ScrollRangeState.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

using namespace virtual_keys;

// Saturates instead of wrapping, so a sum past the 32-bit range becomes the nearest limit.
std::int32_t ToInt32(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

// The second press of a quick pair arrives as a double click; counting it as a press lets fast
// clicking on an arrow scroll each time.
bool IsLeftPress(std::int32_t type) { return type == YInputEvent::kLeftDown || type == YInputEvent::kLeftDoubleClick; }

}  // namespace

YScrollBar::YScrollBar(YControl* parent, const YString& name) : YControl(parent, name) {
  SetOrientation(false);
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kUseParentHelp, true);
}

YScrollBar::YScrollBar(YControl* parent, const YString& name, std::int32_t orientation, std::int32_t minimum,
                       std::int32_t maximum, std::int32_t position, std::int32_t pageSize)
    : YControl(parent, name), pageSize(pageSize), minimum(minimum), maximum(maximum) {
  SetOrientation(orientation == kHorizontal);
  SetFlag(flags::kTabStop, false);
  // Clamp reads the range and page, which the initialiser list has already set; "this->" is needed
  // because the parameter hides the field.
  this->position = Clamp(position);
  if (this->position != 0) Invalidate();
}

void YScrollBar::SetOrientation(bool horizontal) {
  SetControlType(horizontal ? style::kLookHScrollBar : style::kLookVScrollBar);
  SetLayoutRatio(horizontal ? 100 : 0, horizontal ? 0 : 100);
}

void YScrollBar::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  // A missing attribute means vertical; only a value that reads as 0 makes the bar horizontal.
  SetOrientation(node.HasAttribute("vertical") && node.GetAttribute().AsInt32() == 0);
  minimum = ReadNumberAttribute(node, "mmin", minimum);
  maximum = ReadNumberAttribute(node, "mmax", maximum);
  pageSize = ReadNumberAttribute(node, "pagesize", pageSize);
  position = ReadNumberAttribute(node, "position", position);
}

// A sixteenth of the page, truncated: 6 for a page of 100. The lower limit of 1 keeps the arrows
// working for pages under 16.
std::int32_t YScrollBar::GetLineStep() const { return std::max(1, pageSize / 16); }

// The maximum is itself a valid place, so 0 to 99 with a page of 100 has nothing to scroll, while
// 0 to 100 has one step.
bool YScrollBar::IsScrollable() const { return std::int64_t(minimum) + pageSize <= maximum; }

std::int32_t YScrollBar::GetBarLength() const { return IsHorizontal() ? GetSize().width : GetSize().height; }

// The last position shows the maximum at the end of the page: 0 to 99 with a page of 10 stops at
// 90. This expects a page no larger than the range.
std::int32_t YScrollBar::Clamp(std::int64_t candidate) const {
  if (candidate < minimum) return minimum;
  if (candidate + pageSize - 1 > maximum) return ToInt32(std::int64_t(maximum) - pageSize + 1);
  return ToInt32(candidate);
}

bool YScrollBar::MoveTo(std::int64_t candidate, bool notify) {
  const std::int32_t next = Clamp(candidate);
  if (next == position) return false;
  position = next;
  Invalidate();
  // Runs after the position is stored, so a handler already reads the new one.
  if (notify) ExecuteOnChange(*this);
  return true;
}

void YScrollBar::ShowScrollable(bool useVisibility) {
  if (useVisibility) {
    SetVisible(IsScrollable());
  } else {
    SetEnabled(IsScrollable());
  }
}

void YScrollBar::SetRange(std::int32_t newMinimum, std::int32_t newMaximum, std::int32_t newPosition,
                          std::int32_t newPageSize, bool notify) {
  minimum = newMinimum;
  maximum = newMaximum;
  // The order matters: the page is limited by the new range, then the position by the new page.
  // For 0 to 99, a page of 200 becomes 100 and a position of 50 becomes 0. The outer max wins, so
  // an empty range still gets a page of 1 and the position its minimum. Unlike MoveTo, this
  // notifies even when nothing changed.
  pageSize = ToInt32(std::max<std::int64_t>(1, std::min<std::int64_t>(newPageSize, std::int64_t(maximum) - minimum + 1)));
  position = ToInt32(std::max<std::int64_t>(minimum, std::min<std::int64_t>(newPosition, std::int64_t(maximum) - pageSize + 1)));
  ShowScrollable(hideWhenNotNeeded);
  Invalidate();
  if (notify) ExecuteOnChange(*this);
}

bool YScrollBar::SetPosition(std::int32_t newPosition, bool notify) { return MoveTo(newPosition, notify); }

void YScrollBar::Clear(bool notify) {
  minimum = 0;
  maximum = 100;
  pageSize = 100;
  position = 0;
  Invalidate();
  if (notify) ExecuteOnChange(*this);
  // Disabled explicitly, since IsScrollable is true for these values (0 + 100 <= 100).
  SetEnabled(false);
}

// Treats the span as excluding its end and scrolls as little as needed. With a page of 10 at
// position 0, the span 12 to 15 moves to 5, showing 5 to 14; from position 20 it moves to 12. A
// span that does not fit in the page is aligned to its first item.
void YScrollBar::EnsureVisible(std::int32_t first, std::int32_t end, bool notify) {
  const std::int64_t from = first;
  const std::int64_t to = end;
  if (position <= from && std::int64_t(position) + pageSize >= to) return;
  std::int64_t candidate = from;
  if (position <= from && pageSize > to - from) candidate = to - pageSize;
  MoveTo(candidate, notify);
}

void YScrollBar::PageUp(bool notify) { MoveTo(std::int64_t(position) - pageSize, notify); }

void YScrollBar::PageDown(bool notify) { MoveTo(std::int64_t(position) + pageSize, notify); }

void YScrollBar::ScrollToStart(bool notify) { MoveTo(minimum, notify); }

void YScrollBar::ScrollToEnd(bool notify) {
  // Taken as it is: an inverted range ends at its minimum.
  const std::int32_t last = maximum < minimum ? minimum : ToInt32(std::int64_t(maximum) - pageSize + 1);
  if (last == position) return;
  position = last;
  Invalidate();
  if (notify) ExecuteOnChange(*this);
}

// Scales the position and page to track pixels. For 0 to 99, page 25, position 50, a bar of 233
// and arrows of 16, the track is 200 and the thumb runs from 16 + 100 = 116 to 16 + 150 = 166. An
// empty range fills the whole track.
void YScrollBar::ComputeThumb(std::int32_t arrowLength, std::int32_t minimalThumb) {
  const std::int64_t count = std::int64_t(maximum) - minimum + 1;
  double start = 0.0;
  double end = 1.0;
  if (count > 0) {
    start = std::clamp(double(std::int64_t(position) - minimum) / double(count), 0.0, 1.0);
    end = std::clamp(double(std::int64_t(position) + pageSize - minimum) / double(count), 0.0, 1.0);
  }
  // A bar no longer than its arrows has a track of nothing, never a negative one.
  const double track = double(std::max<std::int64_t>(0, std::int64_t(GetBarLength()) - 2 * std::int64_t(arrowLength) - 1));
  start *= track;
  end *= track;
  const double nominalStart = start;
  // Widened equally on both sides: a thumb from 100 to 102 with a least length of 21 grows by 9
  // each way, to 91 and 111.
  if (end - start + 1 < minimalThumb) {
    const double widen = (minimalThumb - (end - start + 1)) / 2;
    start -= widen;
    end += widen;
  }
  // Widening may push the thumb past an end of the track; it is then shifted back inside, keeping
  // its length if the track has room.
  if (start < 0) {
    end -= start;
    start = 0;
  }
  if (end > track) {
    start = std::max(0.0, start - (end - track));
    end = track;
  }
  // Taken after the shifts, so it covers them as well as the widening; HandleMouse adds it back
  // when dragging.
  thumbOffset = nominalStart - start;
  thumbStart = ToInt32(arrowLength + std::llround(start));
  thumbEnd = ToInt32(arrowLength + std::llround(end));
}

void YScrollBar::HandleMouse(std::int32_t arrowLength, const YInputEvent& event) {
  const bool horizontal = IsHorizontal();
  const std::int64_t length = GetBarLength();
  const std::int64_t a = arrowLength;
  const std::int64_t origin = horizontal ? GetWindowPosition().x : GetWindowPosition().y;
  const std::int64_t c = std::clamp<std::int64_t>((horizontal ? event.x : event.y) - origin, 0, std::max<std::int64_t>(0, length - 1));
  const bool press = IsLeftPress(event.type);
  bool moves = false;
  std::int64_t candidate = position;

  // A running drag skips the hit test, so it goes on when the pointer leaves the thumb or crosses
  // an arrow.
  bool onThumb = dragging != 0;
  if (!onThumb) {
    if (c < a) {
      if (press) candidate -= GetLineStep(), moves = true;
    } else if (c > length - a) {
      if (press) candidate += GetLineStep(), moves = true;
    } else if (thumbStart <= c && c <= thumbEnd) {
      onThumb = true;
    } else {
      dragAnchor = -1;
      // One page per press: holding the button does not repeat.
      if (press) candidate += c < thumbStart ? -std::int64_t(pageSize) : std::int64_t(pageSize), moves = true;
    }
  }
  if (onThumb) {
    if (press) {
      // Remembers where in the thumb it was grabbed, so the thumb does not jump to the pointer on
      // the first move.
      dragAnchor = ToInt32(c - thumbStart);
      dragging = 1;
    } else if (event.type == YInputEvent::kLeftUp) {
      dragAnchor = -1;
      dragging = 0;
    } else if (event.type == YInputEvent::kMouseMove) {
      // The track as ComputeThumb lays it out, so a position maps back to the pixel it is drawn at.
      const std::int64_t track = length - 2 * a - 1;
      if (dragAnchor < 0) {
        dragAnchor = -1;
      } else if (track > 0) {
        // Wide: a range of 2^30 times a drag of a few pixels does not fit in 32 bits. The thumb's
        // nominal start lies thumbOffset before its drawn one when it was widened to its least
        // length, so the thumb stays under the pointer.
        const long double pixel = (long double)(c - a - dragAnchor) + thumbOffset;
        const long double count = (long double)(std::int64_t(maximum) + 1 - minimum);
        // With a track of 200, a count of 100 and a pixel of 100, this gives the minimum plus 50.
        // The clamp comes before the cast because converting a floating value that does not fit
        // the integer type is undefined.
        candidate = minimum + std::int64_t(std::clamp(pixel * count / track, -0x1p62L, 0x1p62L));
        moves = true;
      }
    }
  }
  if (moves) MoveTo(candidate, true);
}

std::int32_t YScrollBar::OnEvent(YInputEvent* event) {
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kLeftDoubleClick:
    case YInputEvent::kLeftUp:
      if (YStyle* scaled = GetStyle()) scaled->ScrollBarClick(*this, *event);
      return 1;
    case YInputEvent::kMouseMove:
      // A plain hover belongs to the base class; only a drag or a held left button reaches the
      // style.
      if (dragging == 0 && !HasFlag(flags::kLeftHeld)) return YControl::OnEvent(event);
      if (YStyle* scaled = GetStyle()) scaled->ScrollBarClick(*this, *event);
      return 1;
    case YInputEvent::kWheel: {
      const std::int32_t delta = event->wheelDelta;
      // Deltas of 120 or more scale in proportion, so 180 is 1.5 line steps; smaller ones count as
      // one whole step in their direction, so fine wheels still scroll. A positive delta moves a
      // vertical bar towards its minimum.
      const double steps = std::abs(delta) > 119 ? delta / 120.0 : double((delta > 0) - (delta < 0));
      const std::int64_t amount = std::llround(steps * GetLineStep());
      MoveTo(IsHorizontal() ? std::int64_t(position) + amount : std::int64_t(position) - amount, true);
      return 1;
    }
    case YInputEvent::kKeyDown:
      switch (event->key) {
        case kPageUp:
          PageUp(true);
          return 1;
        case kPageDown:
          PageDown(true);
          return 1;
        case kEnd:
          ScrollToEnd(true);
          return 1;
        case kHome:
          ScrollToStart(true);
          return 1;
        case kLeft:
        case kDown:
          MoveTo(std::int64_t(position) + GetLineStep(), true);
          return 1;
        case kUp:
        case kRight:
          MoveTo(std::int64_t(position) - GetLineStep(), true);
          return 1;
        default:
          return YControl::OnEvent(event);
      }
    case YInputEvent::kKeyUp:
      // The paging, home, end and arrow keys have consecutive codes, so one range test consumes
      // the releases of the keys handled above.
      if (event->key >= kPageUp && event->key <= kDown) return 1;
      return YControl::OnEvent(event);
    default:
      return YControl::OnEvent(event);
  }
}

std::int32_t YScrollBar::GetCursorShape(YPoint point) {
  YStyle* scaled = GetStyle();
  return scaled != nullptr ? scaled->GetScrollBarCursor(*this, point) : 0;
}

bool YScrollBar::SaveState(YXMLItem& node) {
  YControl::SaveState(node);
  WriteScrollRangeState(node, YScrollRangeState<std::int32_t>{minimum, maximum, position, pageSize});
  return true;
}

void YScrollBar::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  const YScrollRangeState<std::int32_t> stored =
      ReadScrollRangeState(node, YScrollRangeState<std::int32_t>{minimum, maximum, position, pageSize});
  maximum = stored.maximum;
  minimum = stored.minimum;
  pageSize =
      ToInt32(std::max<std::int64_t>(1, std::min<std::int64_t>(stored.page, std::int64_t(maximum) + 1 - minimum)));
  position = ToInt32(
      std::max<std::int64_t>(minimum, std::min<std::int64_t>(stored.position, std::int64_t(maximum) + 1 - pageSize)));
  SetEnabled(IsScrollable());
  Invalidate();
}
