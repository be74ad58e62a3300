/*
 * Generates the marks of an axis and lays them out as labels and grid lines. Each public rule
 * clears the marks under the lock and then appends new ones in ascending position, with levels
 * that say how coarse a mark is. Layout measures the marks, maps them to pixels, places labels
 * from the coarsest level down and turns marks without room into lines. It writes its working
 * values into the marks themselves, so it needs the lock as much as a rebuild does.
 */
#include "analyzer/axes/YGraphAxis.h"

#include <cmath>
#include <limits>
#include <memory>

#include "analyzer/axes/SubdivideStep.h"
#include "analyzer/axes/YCaptionMeasurer.h"
#include "foundation/math/Rounding.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"

namespace {

YCaptionRef Label(YString text) { return YCaptionRef(std::move(text), YCaption::kSingleLineCentred); }

YString IntegerText(std::int64_t value, const YString& suffix) {
  YString text = FormatInteger(value, 10, 0, u' ');
  text.Append(suffix);
  return text;
}

bool IsWholeMillisecond(double seconds) {
  const double ms = seconds * 1000.0;
  // The tolerance absorbs binary rounding: 0.1 + 0.2 seconds comes out a hair off 300 ms and still
  // counts as whole.
  return std::fabs(ms - std::nearbyint(ms)) < 1e-10;
}

}  // namespace

void YGraphAxis::ClearMarks() { marks.Clear(); }

void YGraphAxis::AddMark(double position, const YCaptionRef& caption, std::int8_t level) {
  auto mark = std::make_unique<YAxisMark>(position, caption, level);
  // The pointer is released only after the array has taken it, so the mark is not leaked if Append
  // throws.
  marks.Append(mark.get());
  mark.release();
}

void YGraphAxis::SetIntegers(std::int32_t from, std::int32_t to, std::int32_t step, const YString& suffix,
                             bool withEnd) {
  YLocker locker(&lock);
  ClearMarks();
  // Positions divide by the range and levels take remainders by the steps.
  if (step < 1 || from >= to) return;
  const YAxisSteps steps = SubdivideStep(step);
  const double range = static_cast<double>(to) - from;
  // The counter has 64 bits so that stepping past a limit near the 32-bit maximum cannot overflow.
  // Levels count from 0, not from the start: for -100 to 100 by 20, the value 40 sits at 0.7 with
  // level 0, and 45 gets level 1.
  for (std::int64_t v = from; withEnd ? v <= to : v < to; v += steps.finest) {
    AddMark((v - from) / range, Label(IntegerText(v, suffix)), AxisLevelOf(v, step, steps));
  }
  if (!withEnd) AddMark(1.0, Label(YString()), 0);
}

void YGraphAxis::SetPercent(std::int32_t from, std::int32_t to, std::int32_t step) {
  SetIntegers(from, to, step, "%", true);
}

void YGraphAxis::SetLinear(std::int32_t from, std::int32_t to, std::int32_t step) {
  SetIntegers(from, to, step, YString(), true);
}

void YGraphAxis::SetSteps(std::int32_t from, std::int32_t to, std::int32_t step) {
  SetIntegers(from, to, step, YString(), false);
}

void YGraphAxis::SetLinearWithUnit(double min, double max, std::int32_t step, const YString& unit) {
  YLocker locker(&lock);
  ClearMarks();
  if (step < 1 || !std::isfinite(min) || !std::isfinite(max) || !(min < max - 1e-10)) return;
  YString suffix;
  if (!unit.IsEmpty()) {
    suffix = " ";
    suffix.Append(unit);
  }
  const YAxisSteps steps = SubdivideStep(step);
  std::int64_t v = RoundToInt64(min);
  const std::int64_t last = RoundToInt64(max);
  // A range across 0 starts on a multiple of the step, so that 0 gets a mark.
  if (v < 0 && last >= 0) v -= v % step;
  for (; v <= last; v += steps.finest) {
    AddMark((v - min) / (max - min), Label(IntegerText(v, suffix)), AxisLevelOf(v, step, steps));
  }
}

void YGraphAxis::SetTime(double min, double max, double step, double end) {
  YLocker locker(&lock);
  ClearMarks();
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step) || !(min < max) || step < 0.001) return;
  // Whole milliseconds are counted as integers, which gives exact levels and subdivisions; other
  // ranges take the plain loop below, which does not use end.
  if (IsWholeMillisecond(min) && IsWholeMillisecond(max) && IsWholeMillisecond(step)) {
    const std::int32_t major = RoundToInt32(step * 1000.0);
    const YAxisSteps steps = SubdivideStep(major);
    const double endMs = 1000.0 * (end == kNoEnd || !std::isfinite(end) ? max : end);
    const double startMs = min * 1000.0;
    if (!(endMs > startMs)) return;
    // True while the range ends at 10000 ms or earlier.
    const bool preferMs = RoundToInt64(max * 1000.0) < 10001;
    const std::int64_t last = RoundToInt64(endMs);
    for (std::int64_t h = RoundToInt64(startMs); h <= last; h += steps.finest) {
      AddMark((h - startMs) / (endMs - startMs), Label(MillisecondsToText(static_cast<std::int32_t>(h), preferMs)),
              AxisLevelOf(h, major, steps));
    }
    return;
  }
  for (std::int64_t k = 0;; ++k) {
    // Computed afresh from k rather than by adding step repeatedly, so rounding errors do not
    // build up along the axis.
    const double t = min + static_cast<double>(k) * step;
    if (t > max) break;
    AddMark((t - min) / (max - min), Label(MillisecondsToText(RoundToInt32(t * 1000.0), true)), 0);
  }
}

bool YGraphAxis::Layout(YCaptionMeasurer* measurer, const YAxisRect& rect, std::int32_t orientation,
                        YAxisLayout& layout, const YAxisLayoutOptions& options, double viewStart, double viewEnd,
                        std::int32_t fontIndex) {
  YLocker locker(&lock);
  layout.lines.Clear(true);
  const std::int32_t count = marks.GetCount();
  if (count == 0) return false;

  const bool zoomed = std::fabs(viewStart) >= 1e-10 || std::fabs(viewEnd - 1.0) >= 1e-10;
  double start = 0.0;
  double span = 1.0;
  std::int32_t deepest = 0;
  if (zoomed) {
    start = viewStart;
    span = viewEnd - viewStart;
    // An empty or reversed view shows nothing.
    if (!(span > 0.0)) return false;
    // The closer the zoom, the finer the levels that may carry labels: a span of 0.3 allows levels
    // 0 and 1. Without zoom only level 0 competes for the space between the end labels.
    deepest = span > 0.5 ? 0 : span > 0.25 ? 1 : span > 0.1 ? 2 : 3;
  }
  const bool horizontal = orientation == kHorizontal;

  for (YAxisMark* mark : marks) {
    if (mark->level > deepest) continue;
    if (!options.measure || measurer == nullptr) {
      mark->size = 0;
      continue;
    }
    if (fontIndex != -1) mark->caption.Edit().FontIndex = fontIndex;
    std::int32_t width = 0;
    std::int32_t height = 0;
    measurer->MeasureCaption(mark->caption.Get(), width, height);
    mark->size = horizontal ? width : height;
  }

  // Vertical pixels count upwards from the bottom until the output geometry turns them round.
  const std::int32_t lo = horizontal ? rect.left : 0;
  const std::int32_t hi = horizontal ? rect.right : rect.bottom - rect.top;
  for (YAxisMark* mark : marks) {
    // Maps the visible range to 0 … 1 and then to pixels. With a view from 0.2 to 0.6, position
    // 0.3 becomes 0.25, which is pixel 60 between 10 and 210.
    mark->view = (mark->position - start) / span;
    mark->pixel = mark->view * (hi - lo) + lo;
  }

  // The labels of this layout are layout.labels[base …], kept sorted by pixel.
  const std::int32_t base = layout.labels.GetCount();
  std::int32_t visible = 0;
  // Stores the extent along the axis in both pairs of edges, because the orientation is applied
  // only at the end; until then left and right serve for vertical axes too. Size 0 gives an empty
  // rectangle.
  const auto place = [](YAxisMark& mark, std::int32_t from) {
    mark.labelRect = YAxisRect{from, from, from + mark.size - 1, from + mark.size - 1};
  };
  const auto meets = [&](const YAxisMark& mark) { return mark.labelRect.right >= lo && mark.labelRect.left <= hi; };
  const auto addLabel = [&](const YAxisMark& mark, std::int32_t at) {
    auto label = std::make_unique<YAxisMark>(mark);
    layout.labels.InsertAt(at, label.get());
    label.release();
  };
  const auto addLine = [&](const YAxisMark& mark) {
    // In a zoomed view, lines outside the visible part are dropped. The pixel stays 0 here and is
    // filled in by the last loop.
    if (zoomed && !(mark.view >= 0.0 && mark.view < 1.0)) return;
    layout.lines.Append(YAxisLine{0.0, mark.position});
  };

  // The end marks are labelled before the others and without a collision test, so the rest must
  // fit between them. The first label starts at its pixel and the last ends at its own: pixel 200
  // with size 30 covers 171 to 200. They are added even when outside the view, but then do not
  // count as visible.
  YAxisMark& first = *marks[0];
  place(first, TruncateToInt32(first.pixel));
  addLabel(first, layout.labels.GetCount());
  if (meets(first)) ++visible;
  if (count >= 2) {
    YAxisMark& last = *marks[count - 1];
    place(last, TruncateToInt32(last.pixel) - last.size + 1);
    addLabel(last, layout.labels.GetCount());
    if (meets(last)) ++visible;
  }
  // Going level by level lets coarse marks claim space before finer ones.
  for (std::int32_t level = 0; count >= 3 && level <= deepest; ++level) {
    for (std::int32_t i = 1; i < count - 1; ++i) {
      YAxisMark& mark = *marks[i];
      if (mark.level != level) continue;
      // Centred on the pixel: size 21 at pixel 100 covers 90 to 110.
      place(mark, TruncateToInt32(mark.pixel) - mark.size / 2);
      if (!meets(mark)) continue;
      ++visible;
      // The placed labels on either side of the mark's pixel.
      std::int32_t after = base;
      while (after < layout.labels.GetCount() && layout.labels[after]->pixel < mark.pixel - 1e-10) ++after;
      const std::int32_t leftEnd =
          after > base ? layout.labels[after - 1]->labelRect.right : std::numeric_limits<std::int32_t>::min() / 2;
      const std::int32_t rightStart = after < layout.labels.GetCount() ? layout.labels[after]->labelRect.left
                                                                       : std::numeric_limits<std::int32_t>::max() / 2;
      // With a gap of 4 and a left neighbour ending at 80, a label must start at 84 or later. A
      // mark that fails becomes a line but has already been counted as visible.
      if (mark.labelRect.left < leftEnd + options.gap || mark.labelRect.right > rightStart - options.gap) {
        addLine(mark);
      } else {
        addLabel(mark, after);
      }
    }
  }
  // The level just below the labelled ones is drawn as lines without labels.
  for (std::int32_t i = 1; i < count - 1; ++i) {
    if (marks[i]->level == deepest + 1) addLine(*marks[i]);
  }

  // Starts at base because labels already in the array before this call have been converted.
  for (std::int32_t i = base; i < layout.labels.GetCount(); ++i) {
    YAxisMark& label = *layout.labels[i];
    if (horizontal) {
      label.labelRect.top = rect.top;
      label.labelRect.bottom = rect.bottom;
    } else {
      // Saved before it is overwritten, because turning the axis round swaps the edges: with a
      // bottom of 100, the extent 10 to 19 becomes 81 to 90.
      const std::int32_t top = label.labelRect.top;
      label.labelRect.left = rect.left;
      label.labelRect.right = rect.right;
      label.pixel = rect.bottom - label.pixel;
      label.labelRect.top = rect.bottom - label.labelRect.bottom;
      label.labelRect.bottom = rect.bottom - top;
    }
  }
  for (YAxisLine& line : layout.lines) {
    // A line carries only its position, so its pixel is worked out again with the same mapping as
    // for the marks.
    const double view = (line.position - start) / span;
    line.pixel = horizontal ? view * (hi - lo) + lo : rect.bottom - view * (hi - lo);
  }
  return viewEnd - viewStart >= 0.2 || visible > 3;
}
