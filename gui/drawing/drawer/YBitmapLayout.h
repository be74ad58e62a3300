#pragma once

#include <cstdint>

#include "foundation/text/YKeywordTable.h"

// How a source rectangle of a bitmap fills a destination of another size. Style and skin
// definitions name the layouts by the texts of BitmapLayoutNames, whose index is the value, so the
// values never change. Every value with bit 0x04 draws nothing; others above 3 are refused.
enum YBitmapLayout : std::uint8_t {
  kLayoutStretch = 0,   // StretchBlt: stretched on both axes
  kLayoutHPattern = 1,  // StretchBltV: stretched to the height, repeated across
  kLayoutVPattern = 2,  // StretchBltH: stretched to the width, repeated down
  kLayoutPattern = 3,   // PatBlt: repeated on both axes at its own size
  kLayoutDisabled = 4,  // not drawn
};

inline constexpr std::int32_t kBitmapLayoutCount = 5;

extern YKeywordTable<kBitmapLayoutCount> BitmapLayoutNames;

// The placement flags of YDrawer::DrawFittedImage; horizontally fill wins over left and left over
// right, vertically fill over top and top over bottom; without any the image is centred.
enum YFitFlags : std::uint8_t {
  kFitLeft = 0x01,
  kFitRight = 0x02,
  kFitWidth = 0x04,
  kFitTop = 0x08,
  kFitBottom = 0x10,
  kFitHeight = 0x20,
};
