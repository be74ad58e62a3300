#pragma once

#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YOwnStyleDrawer.h"

// Moves every coordinate by the origin and passes the call to the inner drawer; the clip
// rectangle comes back with the origin subtracted. It never clips, rounds or checks: the inner
// drawer does. The additions wrap in two's complement, and without an inner drawer nothing is
// passed on. This variant hands the style and state queries to the inner drawer.
class YOffsetDrawer : public YDrawer {
 public:
  YOffsetDrawer(YDrawer* inner, YPoint origin, YSize sizeOverride = {});

  Y_DRAWER_SURFACE_OVERRIDES
};

// The variant with its own style context: style and state queries answered as the bitmap drawer
// does, for the control it paints.
class YStyledOffsetDrawer : public YOwnStyleDrawer<YOffsetDrawer> {
 public:
  YStyledOffsetDrawer(YDrawer* inner, YPoint origin, YSize sizeOverride, YDrawerStyle* style, const YDrawOwner* owner)
      : YOwnStyleDrawer<YOffsetDrawer>(style, owner, inner, origin, sizeOverride) {}
};
