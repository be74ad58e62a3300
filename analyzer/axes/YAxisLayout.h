#pragma once

#include <cstdint>

#include "analyzer/axes/YAxisMark.h"
#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YOwnedPointerArray.h"

// A mark drawn as a plain grid line: its pixel and its place along the whole axis.
struct YAxisLine {
  double pixel = 0.0;
  double position = 0.0;
};

// What a layout hands its owner: the labels to draw, sorted by pixel, and the grid lines. The
// owner keeps it between paints and clears it before each layout.
class YAxisLayout {
 public:
  YAxisLayout() = default;
  YAxisLayout(const YAxisLayout&) = delete;
  YAxisLayout& operator=(const YAxisLayout&) = delete;

  // Frees the lines and deletes the labels (their array stays).
  void Clear();

  YOwnedPointerArray<YAxisMark> labels;
  YAlignedArray<YAxisLine, 0> lines;
};
