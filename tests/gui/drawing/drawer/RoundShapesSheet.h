#pragma once

#include <algorithm>
#include <cstdint>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YFrameShape.h"
#include "gui/drawing/images/YBitmap.h"

// The picture of the round shapes, gradients and frame shapes that the golden test compares and
// the X11 test shows in a real window.
namespace RoundShapesSheet {

constexpr std::int32_t kCell = 24;
constexpr std::int32_t kColumns = 13;
constexpr YSize kSize{kColumns * kCell, 10 * kCell};

// A soft colour ramp; in each cell the first three columns have alpha 0 and the lower rows alpha
// 128, so the alpha rules of the modes (and their writes at coverage 0) show.
inline void PaintBackground(YBitmap& sheet) {
  for (std::int32_t y = 0; y < sheet.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < sheet.GetWidth(); ++x) {
      const std::uint32_t alpha = (x % kCell) < 3 ? 0 : (y % kCell) < 18 ? 255 : 128;
      const auto red = static_cast<std::uint32_t>(96 + x * 96 / sheet.GetWidth());
      const auto green = static_cast<std::uint32_t>(160 - y * 64 / sheet.GetHeight());
      const auto blue = static_cast<std::uint32_t>(128 + (x + y) % kCell * 2);
      sheet.SetPixel(x, y, alpha << 24 | red << 16 | green << 8 | blue);
    }
  }
}

// Every paint mode on the round shapes (two rows of cells each), then the frame shapes of every
// corner type with plain and gradient fills, then the gradient types and mirrored gradients.
// On a bitmap of kSize.
inline void Paint(YBitmap& sheet) {
  PaintBackground(sheet);
  YDrawerToYBitmap drawer(nullptr, nullptr, &sheet);
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    const std::int32_t left = ((mode - 1) % kColumns) * kCell;
    const std::int32_t top = ((mode - 1) / kColumns) * kCell;
    drawer.FillRoundRectangle(YRect{left + 1, top + 2, left + 22, top + 13}, 5, 0xFF3080E0, mode);
    drawer.FillCircle(YPoint{left + 15, top + 15}, 7, 0x90F0A020, mode);
    drawer.Circle(YPoint{left + 8, top + 15}, 6, 0xFF204010, mode);
    const std::int32_t lower = top + 2 * kCell;
    drawer.RoundRectangle(YRect{left + 1, lower + 2, left + 22, lower + 21}, 6, 0xFFE03050, mode);
    drawer.RoundRectangle(YRect{left + 5, lower + 6, left + 18, lower + 17}, 2, 0x80FFFFFF, mode);
    drawer.FillRectangleGradient(YRect{left + 8, lower + 9, left + 15, lower + 14}, 0xFF0000FF, 0x40FFFF00,
                                 mode % 2, mode);
  }
  // Frame shapes, two cells wide each: borders of width 1 and 3 (4 for the round exterior).
  std::int32_t slot = 0;
  for (std::int32_t type = kCornerNormal; type <= kCornerTriangleExterior; ++type) {
    for (const bool gradient : {false, true}) {
      const std::int32_t left = (slot % 6) * 2 * kCell + 1;
      const std::int32_t top = (4 + slot / 6) * kCell + 1;
      ++slot;
      YFrameShape shape;
      shape.rect = YRect{left, top, left + 2 * kCell - 3, top + kCell - 3};
      shape.borderMode = kPaintAlphaBlend;
      shape.fillMode = kPaintAlphaBlend;
      shape.borderWidth = gradient ? (type == kCornerRoundExterior ? 4 : 3) : 1;
      // Corners wider than the border: the triangle's cut forms are then polygons.
      shape.cornerSize = 6;
      shape.borderColor = 0xFF202080;
      shape.fillColor = 0xFFE0E0A0;
      shape.secondFillColor = gradient ? 0xC0308030 : shape.fillColor;
      shape.gradientType = type % 8;
      shape.cornerType = type;
      drawer.PaintShape(shape);
    }
  }
  for (std::int32_t type = 0; type < 8; ++type) {
    const std::int32_t left = type * kCell + 1;
    const std::int32_t top = 8 * kCell + 1;
    drawer.FillGradientByType(YRect{left, top, left + kCell - 3, top + kCell - 3}, 0xFFFF4000, 0xFF0040FF, type,
                              kPaintAlphaBlend);
  }
  for (const std::int32_t direction : {0, 1, 2}) {
    const std::int32_t left = (8 + direction) * kCell + 1;
    const std::int32_t top = 8 * kCell + 1;
    drawer.FillDoubleGradient(YRect{left, top, left + kCell - 3, top + 2 * kCell - 3}, 0xFF000000, 0x80FFFFFF,
                              direction, kPaintAlphaBlend);
  }
}

}  // namespace RoundShapesSheet
