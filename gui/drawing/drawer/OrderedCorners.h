#pragma once

#include "foundation/graphics/YRect.h"

// The rectangle with left and right, and top and bottom, exchanged where they come reversed: the
// drawer's operations put their own copy in order before they paint.
constexpr YRect OrderedCorners(const YRect& rect) {
  return YRect{rect.left < rect.right ? rect.left : rect.right, rect.top < rect.bottom ? rect.top : rect.bottom,
               rect.left < rect.right ? rect.right : rect.left, rect.top < rect.bottom ? rect.bottom : rect.top};
}
