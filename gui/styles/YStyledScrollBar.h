#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"

class YStyledControl;
struct YInputEvent;

// A scroll bar as its style reads it: the style paints the bar and does its hit handling, the bar
// does the arithmetic for the style's arrow and thumb lengths. The scroll bar control implements
// it; the style finds it behind the control it is given.
class YStyledScrollBar {
 public:
  // Places the thumb (pixels along the bar) for the arrow zones and the least thumb length.
  virtual void ComputeThumb(std::int32_t arrowLength, std::int32_t minimalThumb) = 0;
  // A left-button press, release or move in window coordinates, with the arrow-zone length.
  virtual void HandleMouse(std::int32_t arrowLength, const YInputEvent& event) = 0;
  virtual bool IsHorizontal() const = 0;
  virtual bool IsDraggingThumb() const = 0;
  virtual std::int32_t GetThumbStart() const = 0;
  virtual std::int32_t GetThumbEnd() const = 0;
  // The bar's extent along its axis.
  virtual std::int32_t GetBarLength() const = 0;

  // The scroll bar behind a control, null for any other control.
  static YStyledScrollBar* Of(YStyledControl& control);
  static const YStyledScrollBar* Of(const YStyledControl& control);

 protected:
  ~YStyledScrollBar() = default;
};

// What every style does with a scroll bar's mouse input: the thumb placed for its lengths, then
// the event handled by the bar. Nothing for another control.
void StyleScrollBarClick(YStyledControl& control, std::int32_t arrowLength, std::int32_t minimalThumb,
                         const YInputEvent& event);
// The cursor over a point in the bar's coordinates: size-all (9) while dragging and over the
// thumb, the hand (4) over the arrows, the arrow (0) on the rest of the track.
std::int32_t StyleScrollBarCursor(const YStyledControl& control, std::int32_t arrowLength, YPoint point);
