#include "gui/drawing/drawer/BitmapShapes.h"

void YBitmap::RectangleCopy(const YRect& rect, std::uint32_t color) {
  YRect ordered = rect;
  if (ordered.left > ordered.right) std::swap(ordered.left, ordered.right);
  if (ordered.top > ordered.bottom) std::swap(ordered.top, ordered.bottom);
  RectangleT<PaintBlend::Copy>(ordered, color);
}
