#pragma once

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "gui/drawing/drawer/YDrawerTypes.h"

// Cuts a segment to a rectangle (corners included). True when a part of it lies inside; the points
// are then that part's ends, the one with the smaller x first, both inside the rectangle. On false
// the points may already have been changed.
//
// The integer form rounds each computed crossing toward the coordinate it replaces. It works in
// wide arithmetic, so coordinates anywhere in the int32 range clip correctly.
bool ClipLine(const YRect& rect, YPoint& first, YPoint& second);

// The double form lets nothing through a rectangle whose width or height is 1e-10 or less.
bool ClipLineF(const YRectF& rect, YPointF& first, YPointF& second);
