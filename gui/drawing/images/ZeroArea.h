#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"

// What a bitmap knows to be 0 after a write: the largest rectangle of the area known before that
// lies beside the written one (the area itself when the write missed it).
inline YRect LargestPieceBeside(const YRect& area, const YRect& written) {
  if (area.IsEmpty() || written.IsEmpty() || written.right < area.left || written.left > area.right ||
      written.bottom < area.top || written.top > area.bottom) {
    return area;
  }
  constexpr YRect kNone{0, 0, -1, -1};
  const YRect pieces[] = {
      written.top > area.top ? YRect{area.left, area.top, area.right, written.top - 1} : kNone,
      written.bottom < area.bottom ? YRect{area.left, written.bottom + 1, area.right, area.bottom} : kNone,
      written.left > area.left ? YRect{area.left, area.top, written.left - 1, area.bottom} : kNone,
      written.right < area.right ? YRect{written.right + 1, area.top, area.right, area.bottom} : kNone,
  };
  YRect largest = kNone;
  std::int64_t largestPixels = 0;
  for (const YRect& piece : pieces) {
    if (piece.IsEmpty()) continue;
    const std::int64_t pixels = (std::int64_t{piece.right} - piece.left + 1) * (std::int64_t{piece.bottom} - piece.top + 1);
    if (pixels > largestPixels) {
      largest = piece;
      largestPixels = pixels;
    }
  }
  return largest;
}
