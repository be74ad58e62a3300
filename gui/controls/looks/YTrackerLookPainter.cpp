/*
 * Paints a tracker or progress bar. One or two fractions become a pixel range on the track; the
 * selector image fills that range and the track image the rest, and pointers are drawn on top if
 * the look has them. The geometry is computed first, since all later steps rely on it. The result
 * is false when the control's content was painted here, between track and pointers, and true when
 * that is left to the caller.
 */
#include "gui/controls/looks/YTrackerLookPainter.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/base/YControl.h"
#include "gui/controls/standard/YValueEditor.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

// The negated comparison makes NaN count as absent too.
bool IsAbsent(double value) { return !(value < kAbsentTrackerValue); }

// Along the travel; fractions outside 0 to 1 (or NaN) never leave it.
std::int32_t PositionOf(double fraction, std::int32_t start, std::int32_t end) {
  const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
  // The end is exclusive: a travel from 10 to 110 puts 0.5 at 10 + 49 = 59 and 1.0 at 109.
  return start + static_cast<std::int32_t>(std::trunc((end - start - 1) * f));
}

void PaintClipped(YStateImageSet& set, YControl& control, YDrawer& drawer, const YRect& part, const YRect& whole,
                  std::uint8_t drawState) {
  // The image is laid out over the whole track and only clipped to the part, so neighbouring parts
  // join without a break in the picture.
  YClipScope clip(drawer, part);
  if (!clip.IsEmpty()) set.PaintState(control, drawer, whole, drawState, true);
}

}  // namespace

bool PaintTrackerLook(YTrackerLook& look, YStyle& style, YControl& control, YDrawer& drawer, double first,
                      double second, YRect rect, std::uint8_t drawState, bool withValueButton) {
  YSize pointerSize;
  YRect valueButtonRect;
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::int32_t lo = 0;
  std::int32_t hi = 0;
  {
    YClipScope scope(drawer);
    look.ComputeGeometry(style, rect, pointerSize, valueButtonRect, start, end, withValueButton);
    if (!valueButtonRect.IsEmpty()) look.valuebutton.PaintState(control, drawer, valueButtonRect, drawState, true);
    if (!look.vertical) {
      lo = rect.left;
      hi = rect.right;
      if (!IsAbsent(first)) lo = PositionOf(first, start, end);
      if (!IsAbsent(second)) hi = PositionOf(second, start, end);
    } else {
      lo = rect.top;
      hi = rect.bottom;
      // Vertical trackers swap the ends, as y grows downwards: the first value sets the lower
      // edge, so a lone second value fills from the bottom up.
      if (!IsAbsent(first)) hi = PositionOf(first, start, end);
      if (!IsAbsent(second)) lo = PositionOf(second, start, end);
    }
    YRect track = rect;
    if (look.enablepointer && look.resizepointery == 0) {
      // The pointers keep their size, so the track is drawn at its own thickness.
      const YSize own = look.image.GetNormalSize();
      if (!look.vertical) {
        // Centres the track across the rectangle: 0 to 29 with an image 10 high gives top 10 and
        // bottom 19.
        track.top = (rect.top + rect.bottom - own.height + 1) / 2;
        track.bottom = track.top + own.height - 1;
      } else {
        track.left = (rect.left + rect.right - own.width + 1) / 2;
        track.right = track.left + own.width - 1;
      }
    }
    const YRect range = !look.vertical ? YRect{lo, track.top, hi, track.bottom} : YRect{track.left, lo, track.right, hi};
    if (look.selectoroverlay != 0) {
      look.image.PaintState(control, drawer, track, drawState, true);
      PaintClipped(look.selector, control, drawer, range, track, drawState);
    } else {
      // The parts share no pixel, so the track never shows through a translucent selector. A range
      // from 20 to 59 leaves the track up to 19 and from 60 on.
      const YRect before = !look.vertical ? YRect{track.left, track.top, lo - 1, track.bottom}
                                          : YRect{track.left, hi + 1, track.right, track.bottom};
      const YRect after = !look.vertical ? YRect{hi + 1, track.top, track.right, track.bottom}
                                         : YRect{track.left, track.top, track.right, lo - 1};
      PaintClipped(look.image, control, drawer, before, track, drawState);
      PaintClipped(look.image, control, drawer, after, track, drawState);
      PaintClipped(look.selector, control, drawer, range, track, drawState);
    }
  }
  if (!look.enablepointer || control.GetLookKind() == style::kLookProgressBar) return true;

  // The content lies between the track and the pointers.
  control.Paint(drawer);
  const auto* editor = dynamic_cast<const YValueEditor*>(&control);
  const bool hasFirst = editor != nullptr && editor->GetValue() != nullptr;
  const bool hasSecond = editor != nullptr && editor->GetMaximum() != nullptr;
  const std::int32_t pw = pointerSize.width;
  const std::int32_t ph = pointerSize.height;
  // Centred on the value along the travel and on the rectangle across it: 9 pixels wide at 50
  // covers 46 to 54.
  const auto pointerAt = [&](std::int32_t centre) -> YRect {
    if (!look.vertical) {
      const std::int32_t top = (rect.top + rect.bottom - ph + 1) / 2;
      return {centre - pw / 2, top, centre - pw / 2 + pw - 1, top + ph - 1};
    }
    const std::int32_t left = (rect.left + rect.right - pw + 1) / 2;
    return {left, centre - ph / 2, left + pw - 1, centre - ph / 2 + ph - 1};
  };
  // A lone value arrives as the second fraction, so the value's pointer belongs at the end which
  // that fraction sets.
  const std::int32_t firstEnd = !look.vertical ? hi : lo;
  const std::int32_t otherEnd = !look.vertical ? lo : hi;
  if (hasFirst) look.pointer.PaintState(control, drawer, pointerAt(firstEnd), drawState, true);
  if (hasSecond) look.pointer.PaintState(control, drawer, pointerAt(otherEnd), drawState, true);
  return false;
}
