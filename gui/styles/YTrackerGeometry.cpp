/*
 * Splits a tracker's rectangle into value button, track and pointer, and finds the pixel positions
 * where the value range starts and ends. Each step narrows what the one before left, so their
 * order matters.
 */
#include <algorithm>

#include "gui/styles/YStyle.h"
#include "gui/styles/YTexturedLooks.h"

void YTrackerLook::ComputeGeometry(YStyle& style, YRect& rect, YSize& pointerSize, YRect& valueButtonRect,
                                   std::int32_t& start, std::int32_t& end, bool withValueButton) const {
  // Right below left marks no button, which callers test for.
  valueButtonRect = {0, 0, -1, -1};
  if (withValueButton && enablevaluebutton) {
    const YSize button = valuebutton.GetNormalSize();
    if (!vertical) {
      // The button only takes its width when the track keeps a fair share of the rectangle.
      if (button.width * 1.3 <= rect.right - rect.left + 1) {
        // A button 40 wide needs a rectangle of at least 52.
        valueButtonRect = {rect.right - button.width, rect.top, rect.right, rect.bottom};
        rect.right = valueButtonRect.left - 1;
      }
    } else {
      const std::int32_t height = std::max(button.height, style.ScaleY(16));
      valueButtonRect = {rect.left, rect.bottom - height, rect.right, rect.bottom};
      rect.bottom = valueButtonRect.top - 1;
    }
  }
  if (!vertical) {
    rect.left += bordersize;
    rect.right -= bordersize;
    start = rect.left;
    end = rect.right;
  } else {
    // Values grow upwards.
    rect.top += bordersize;
    rect.bottom -= bordersize;
    // Here start is greater than end, so later insets have opposite signs.
    start = rect.bottom;
    end = rect.top;
  }
  pointerSize = {0, 0};
  if (enablepointer) {
    YSize size = pointer.GetNormalSize();
    if (!vertical) {
      const std::int32_t thickness = rect.bottom - rect.top + 1;
      // A pointer set of no height keeps its size: there is nothing to scale it from.
      if (resizepointery != 0 && size.height > 0 && size.height < thickness) {
        // Keeps the proportions roughly: 10 by 20 on a thickness of 30 becomes 329 / 20 = 16 wide.
        if (resizepointerx != 0) size.width = ((size.width + 1) * thickness - 1) / size.height;
        size.height = thickness;
      }
      // Half the resized pointer keeps it within the track at both ends.
      start += size.width / 2;
      end -= size.width / 2;
    } else {
      const std::int32_t thickness = rect.right - rect.left + 1;
      if (resizepointerx != 0 && size.width > 0 && size.width < thickness) {
        if (resizepointery != 0) size.height = ((size.height + 1) * thickness - 1) / size.width;
        size.width = thickness;
      }
      start -= size.height / 2;
      end += size.height / 2;
    }
    pointerSize = size;
  }
  if (!vertical) {
    // Nothing here stops the ends from crossing on a short track; TrackerPositionToValue checks
    // for that.
    start += valuebordersize;
    end -= valuebordersize;
  } else {
    start -= valuebordersize;
    end += valuebordersize;
  }
}
