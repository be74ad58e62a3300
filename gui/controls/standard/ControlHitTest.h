#pragma once

#include "foundation/graphics/YPoint.h"

class YControl;

// A window point on the control where it can be seen: inside its visible rectangle (edges
// included) and, for a round control, inside the circle inscribed in its size.
bool HitsVisibleArea(const YControl& control, YPoint windowPoint);

struct YRect;

// The point inside the rectangle, edges included.
bool InsideRect(const YRect& rect, YPoint point);
