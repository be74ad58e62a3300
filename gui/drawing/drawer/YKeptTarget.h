#pragma once

#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"

// What a kept paint depended on of the bitmap it was made on: the same pixel offsets hit the same
// pixels only on a bitmap of the same size with the same clip.
struct YKeptTarget {
  YRect clip;
  YSize size;

  bool operator==(const YKeptTarget&) const = default;
};
