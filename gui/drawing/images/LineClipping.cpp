/*
 * Cuts a segment to a rectangle in two passes, first against the left and right sides, then
 * against top and bottom. Each end gets a bit code of the sides it lies beyond, and a segment
 * whose ends share a bit is rejected. The codes are taken again between the passes, because a
 * sideways cut moves the ends vertically. The integer and floating-point forms follow the same
 * steps and share the code function.
 */
#include "gui/drawing/images/LineClipping.h"

#include <cstdint>
#include <utility>

namespace {
enum OutCode : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

// Comparisons are strict, so a point on an edge gets no bit; one beyond a corner gets two, such as
// 5 for left and above.
template <class Rect, class Value>
unsigned Code(const Rect& rect, Value x, Value y) {
  unsigned code = 0;
  if (x < rect.left) code |= kLeft;
  if (x > rect.right) code |= kRight;
  if (y < rect.top) code |= kAbove;
  if (y > rect.bottom) code |= kBelow;
  return code;
}

// Differences of int32 coordinates need 33 bits and their products 66: 128-bit arithmetic keeps
// every step exact. The quotients are truncated toward zero as in 32-bit arithmetic.
using Wide = __int128;
Wide Scaled(Wide a, Wide b, Wide divisor) { return a * b / divisor; }
}  // namespace

bool ClipLine(const YRect& rect, YPoint& first, YPoint& second) {
  if (rect.right < rect.left || rect.bottom < rect.top) return false;
  if (first.x > second.x) std::swap(first, second);
  Wide x0 = first.x, y0 = first.y, x1 = second.x, y1 = second.y;
  unsigned code0 = Code(rect, x0, y0);
  unsigned code1 = Code(rect, x1, y1);
  if ((code0 & code1) != 0) return false;
  unsigned either = code0 | code1;
  if ((either & kLeft) != 0) {
    // The ends are ordered by x and not both left of the rectangle, so x1 > x0 and the divisor is
    // positive. With sides at 0 and 10, (-5, 0) to (15, 10) gets y0 = 10 * 5 / 20 = 2 here.
    y0 = y0 + Scaled(y1 - y0, rect.left - x0, x1 - x0);
    x0 = rect.left;
  }
  if ((either & kRight) != 0) {
    y1 = y1 - Scaled(y1 - y0, x1 - rect.right, x1 - x0);
    x1 = rect.right;
  }
  code0 = Code(rect, x0, y0);
  code1 = Code(rect, x1, y1);
  if ((code0 & code1) != 0) return false;
  either = code0 | code1;
  if ((either & kAbove) != 0) {
    // Just one end is above, as the shared-bit test has passed, so y1 - y0 cannot be zero in
    // either branch.
    if (y0 < rect.top) {
      x0 = x0 + Scaled(rect.top - y0, x1 - x0, y1 - y0);
      y0 = rect.top;
    } else {
      x1 = x1 + Scaled(x1 - x0, rect.top - y1, y1 - y0);
      y1 = rect.top;
    }
  }
  if ((either & kBelow) != 0) {
    if (y0 > rect.bottom) {
      x0 = x0 - Scaled(x1 - x0, y0 - rect.bottom, y1 - y0);
      y0 = rect.bottom;
    } else {
      x1 = x1 - Scaled(x1 - x0, y1 - rect.bottom, y1 - y0);
      y1 = rect.bottom;
    }
  }
  // Every crossing lies between the ends it was computed from, so the results fit in 32 bits.
  first = YPoint{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0)};
  second = YPoint{static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1)};
  return true;
}

bool ClipLineF(const YRectF& rect, YPointF& first, YPointF& second) {
  if (rect.right <= rect.left + 1e-10 || rect.bottom <= rect.top + 1e-10) return false;
  if (first.x > second.x) std::swap(first, second);
  // These refer to the caller's points, so each cut is written straight into them.
  double& x1 = first.x;
  double& y1 = first.y;
  double& x2 = second.x;
  double& y2 = second.y;
  unsigned code1 = Code(rect, x1, y1);
  unsigned code2 = Code(rect, x2, y2);
  if ((code1 & code2) != 0) return false;
  if (((code1 | code2) & kLeft) != 0) {
    y1 = y1 + (y2 - y1) * (rect.left - x1) / (x2 - x1);
    x1 = rect.left;
  }
  if (((code1 | code2) & kRight) != 0) {
    y2 = y2 + (y1 - y2) * (x2 - rect.right) / (x2 - x1);
    x2 = rect.right;
  }
  code1 = Code(rect, x1, y1);
  code2 = Code(rect, x2, y2);
  if ((code1 & code2) != 0) return false;
  const unsigned either = code1 | code2;
  if ((either & kAbove) != 0) {
    if (y1 >= rect.top) {
      x2 = x2 + (x2 - x1) * (rect.top - y2) / (y2 - y1);
      y2 = rect.top;
    } else {
      x1 = x1 + (rect.top - y1) * (x2 - x1) / (y2 - y1);
      y1 = rect.top;
    }
  }
  if ((either & kBelow) != 0) {
    // If the first end is not below, the second is. With the bottom at 10, (0, 0) to (10, 20)
    // gives x2 = 10 + 10 * 10 / -20 = 5.
    if (y1 <= rect.bottom) {
      x2 = x2 + (x2 - x1) * (y2 - rect.bottom) / (y1 - y2);
      y2 = rect.bottom;
    } else {
      x1 = x1 + (x2 - x1) * (y1 - rect.bottom) / (y1 - y2);
      y1 = rect.bottom;
    }
  }
  return true;
}
