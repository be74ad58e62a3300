/*
 * Outlines a rectangle in Copy mode, passing its corners through OrderedCorners first.
 */
#include "gui/drawing/drawer/BitmapShapes.h"

#include "gui/drawing/drawer/OrderedCorners.h"

void YBitmap::RectangleCopy(const YRect& rect, std::uint32_t color) {
  RectangleT<PaintBlend::Copy>(OrderedCorners(rect), color);
}
