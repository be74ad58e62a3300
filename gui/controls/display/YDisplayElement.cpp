/*
 * Gives display elements their shared behaviour: leaving the owner on destruction, mixing the
 * drawing colour from own colour, style and opacity, and mapping a data range onto the owner's
 * plot. The mapping takes its range as arguments and does not ask GetDataRange.
 */
#include "gui/controls/display/YDisplayElement.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/YDrawer.h"

YDisplayElement::~YDisplayElement() {
  // When the owner does not list the element, the attachment lives on until the members are
  // destroyed, after NotifyDestroyed.
  if (Owner != nullptr && Owner->RemoveElement(*this)) {
    Owner = nullptr;
    Attachment.reset();
  }
  if (TaggedKind == kOwnedObjectKind && OwnsTaggedObject) delete TaggedObject;
  NotifyDestroyed();
}

std::uint32_t YDisplayElement::GetColor(YDrawer& drawer) const {
  const std::uint32_t style = drawer.GetStyleColor(StyleColorIndex);
  const std::uint32_t styleAlpha = style >> 24;
  const std::uint32_t ownAlpha = OwnColor >> 24;
  std::uint32_t alpha;
  std::uint32_t rgb;
  if (ownAlpha != 0) {
    const double scaled = std::min(ownAlpha * static_cast<double>(Opacity), 255.0);
    const std::uint32_t own = static_cast<std::uint32_t>(std::max(static_cast<std::int32_t>(scaled), 0));
    // A drawer without a style answers 0 for every colour: the own colour stands as it is.
    const std::uint32_t weight = style == 0 ? 255u : styleAlpha;
    // The +1 lets full alpha survive the shift: 255 with weight 255 stays 255. An own alpha of 128
    // under a style alpha of 128 gives 129 * 128 >> 8 = 64.
    alpha = ((own + 1) * weight) >> 8;
    rgb = OwnColor & 0x00FFFFFF;
  } else {
    const double scaled = std::min(styleAlpha * static_cast<double>(Opacity), 255.0);
    alpha = static_cast<std::uint32_t>(std::max(static_cast<std::int32_t>(scaled), 0));
    rgb = style & 0x00FFFFFF;
  }
  return (std::max(alpha, 1u) << 24) | rgb;
}

void YDisplayElement::GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const {
  xMinimum = yMinimum = 0.0;
  xMaximum = yMaximum = 1.0;
}

void YDisplayElement::MapOntoPlot(YDisplayElementOwner& owner, double xMinimum, double xMaximum, double yMinimum,
                                  double yMaximum, YRect& plot, YAxisMapping& x, YAxisMapping& y) const {
  plot = owner.GetPlotRect();
  double start = 0.0, end = 1.0;
  owner.GetHorizontalView(start, end);
  x = YAxisMapping::Map(xMinimum, xMaximum, (Flags & kFollowsHorizontalView) != 0, start, end, plot.left, plot.right);
  // Back to the full view, so the horizontal fractions cannot carry over into the vertical query.
  start = 0.0, end = 1.0;
  owner.GetVerticalView(start, end);
  // Bottom comes before top because screen y grows downwards: the minimum lands on the plot's
  // bottom row.
  y = YAxisMapping::Map(yMinimum, yMaximum, (Flags & kFollowsVerticalView) != 0, start, end, plot.bottom, plot.top);
}
