#include "gui/controls/display/YWriteHead.h"

#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"

void YWriteHead::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  const std::uint32_t color = GetColor(drawer);
  const std::uint32_t rgb = color & 0x00FFFFFF;
  const YRect plot = owner.GetPlotRect();
  const std::int32_t x = Position + plot.left;
  const std::int32_t width = drawer.ScaleX(5);
  // A plot narrower than the band gets the whole band, clipped by the drawer.
  drawer.FillRectangleGradient({x - width, plot.top, x, plot.bottom}, rgb, (FadedAlpha(color >> 24) << 24) | rgb, 1,
                               kPaintAlphaBlend);
}
