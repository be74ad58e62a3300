/*
 * Draws a value as a bar, with an optional line at the highest recent level. A paint reads the
 * value anew, updates the held peak and then derives both rectangles from the panel size, so the
 * peak moves only while painting. As long as the held peak stands above the level, the control is
 * registered for ticks. A tick after the hold time only deregisters and invalidates; the paint
 * that follows lowers the peak.
 */
#include "gui/editors/plugin/YProductMeterDisplay.h"

#include <algorithm>
#include <cmath>

#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/windows/YWindows.h"
#include "platform/PlatformClock.h"
#include "values/YValue.h"

YProductMeterDisplay::YProductMeterDisplay(YControl* parent, const YString& name, const YValue& shown, bool fromEnd)
    : YControl(parent, name), value(shown), down(fromEnd) {
  SetControlType(style::kLookNoBackground);
}

// Ends the tick registration, so that no tick reaches the control once it is destroyed; without
// one this does nothing.
YProductMeterDisplay::~YProductMeterDisplay() { WatchHold(false); }

double YProductMeterDisplay::Fraction() const {
  const double level = value.GetNormalized();
  // NaN shows nothing; the level never leaves the panel.
  return std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
}

YRect YProductMeterDisplay::SpanRect(YSize size, double fraction) const {
  YRect rect{0, 0, size.width - 1, size.height - 1};
  if (size.width > size.height) {
    // Edges are inclusive: a width of 200 at 0.25 gives a length of 50, columns 0 to 49, or 150 to
    // 199 from the right. A length of 0 puts right before left, which makes the span empty.
    const auto length = static_cast<std::int32_t>(std::lround(fraction * size.width));
    if (down) {
      rect.left = size.width - length;
    } else {
      rect.right = length - 1;
    }
  } else {
    const auto length = static_cast<std::int32_t>(std::lround(fraction * size.height));
    if (down) {
      rect.bottom = length - 1;
    } else {
      // Rows count downwards, so a level growing from the bottom moves the top edge.
      rect.top = size.height - length;
    }
  }
  return rect;
}

YRect YProductMeterDisplay::GetLevelRect(YSize size) const { return SpanRect(size, Fraction()); }

YRect YProductMeterDisplay::GetPeakRect(YSize size) const {
  // With the hold off, a peak left from earlier is ignored.
  const YRect span = SpanRect(size, peakHold != 0 ? peak : 0.0);
  if (span.IsEmpty()) return {};
  // A line across the panel at the far end of the held span, 1/100 of its length (at least a pixel).
  const bool horizontal = size.width > size.height;
  // 250 pixels give a thickness of 2, and anything below 200 gives 1.
  const std::int32_t thickness = std::max(1, (horizontal ? size.width : size.height) / 100);
  YRect line = span;
  if (horizontal) {
    if (down) {
      // The limit keeps the line inside a span shorter than the thickness.
      line.right = std::min(span.right, span.left + thickness - 1);
    } else {
      line.left = std::max(span.left, span.right - thickness + 1);
    }
  } else if (down) {
    line.top = std::max(span.top, span.bottom - thickness + 1);
  } else {
    line.bottom = std::min(span.bottom, span.top + thickness - 1);
  }
  return line;
}

void YProductMeterDisplay::UpdatePeak(double level, std::uint32_t now) {
  if (peakHold == 0) return;
  // The unsigned difference stays right when the millisecond count wraps past 32 bits. A level
  // equal to the peak restarts the hold time.
  if (level >= peak || now - peakTime >= peakHold) {
    peak = level;
    peakTime = now;
  }
  // A peak above the level drops when its time is up, whether or not the value moves by then.
  WatchHold(peak > level);
}

void YProductMeterDisplay::OnTimer() {
  if (platform::MillisecondTicks() - peakTime >= peakHold) {
    WatchHold(false);
    Invalidate();
  }
}

void YProductMeterDisplay::WatchHold(bool on) {
  if (on == watching) return;
  // The flag follows only a call that returned true, so a refused one is tried again at the next
  // occasion.
  if (YWindows::WatchTicks(this, on)) watching = on;
}

void YProductMeterDisplay::Paint(YDrawer& drawer) {
  const YSize size = GetSize();
  if (size.width <= 0 || size.height <= 0) return;
  const YRect whole{0, 0, size.width - 1, size.height - 1};
  drawer.FillRectangle(whole, restColor, 1);
  // Has to run before GetPeakRect, which reads the peak stored here.
  UpdatePeak(Fraction(), platform::MillisecondTicks());
  const YRect level = GetLevelRect(size);
  if (!level.IsEmpty()) drawer.FillRectangle(level, levelColor, 1);
  const YRect peakLine = GetPeakRect(size);
  // The top byte is forced to full, so 0x4000FF00 draws the line as 0xFF00FF00 while the bar keeps
  // 0x4000FF00.
  if (!peakLine.IsEmpty()) drawer.FillRectangle(peakLine, levelColor | 0xFF000000u, 1);
  // One-pixel outlines step inwards until opposite edges would cross: a height of 5 allows at most
  // three.
  for (std::int32_t i = 0; i < lineSize && whole.left + i <= whole.right - i && whole.top + i <= whole.bottom - i; ++i)
    drawer.Rectangle({whole.left + i, whole.top + i, whole.right - i, whole.bottom - i}, levelColor, 1);
}
