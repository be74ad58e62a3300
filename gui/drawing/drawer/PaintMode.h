#pragma once

#include <cstdint>

#include "foundation/text/YKeywordTable.h"

// How a drawing colour combines with the pixel already in the target. Stored by name in style and
// skin definitions ("op"), so the values and the names never change. Only 1 to 26 draw.
enum PaintMode : std::int32_t {
  kPaintNone = 0,
  kPaintAlphaBlend = 1,
  kPaintCombine = 2,
  kPaintModulate = 3,
  kPaintScreen = 4,
  kPaintModulateScreen = 5,
  kPaintScreenModulate = 6,
  kPaintColor = 7,
  kPaintColorWithSaturation = 8,
  kPaintColorMulSaturation = 9,
  kPaintCopyS = 10,
  kPaintCopyV = 11,
  kPaintCopy = 12,
  kPaintOverlay = 13,
  kPaintInvert = 14,
  kPaintAdd = 15,
  kPaintSubtract = 16,
  kPaintAverage = 17,
  kPaintMin = 18,
  kPaintMax = 19,
  kPaintLighten = 20,
  kPaintDarken = 21,
  kPaintDifference = 22,
  kPaintIncContrast = 23,
  kPaintDecContrast = 24,
  kPaintLightenByContrast = 25,
  kPaintDarkenByContrast = 26,
};

inline constexpr std::int32_t kPaintModeCount = 27;

inline constexpr bool IsDrawingPaintMode(std::int32_t mode) {
  return static_cast<std::uint32_t>(mode) - 1 < 26;
}

// "op" of style elements: the name at each mode's index, then an empty entry.
extern YKeywordTable<kPaintModeCount + 1> PaintModeNames;

// The mode a stored name stands for; an unknown name gives AlphaBlend.
PaintMode PaintModeFromName(const YString& name);
