/*
 * Draws a level history as fill, outline and point markers. MapTo stores the plot and both axis
 * mappings, and Paint works from these stored values, so the mapping has to be renewed whenever
 * the plot, range or view changes. Paint turns the series into screen points through MapSeries and
 * then draws from those points. It reads the series as they stand; loading them from the rings is
 * a separate, earlier step.
 */
#include "gui/controls/display/YHistoryGraphElement.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "gui/controls/display/YColorPair.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"

namespace {

std::uint32_t WithAlpha(std::uint32_t color, double alpha) {
  const double clamped = std::clamp(alpha, 0.0, 255.0);
  return (static_cast<std::uint32_t>(clamped) << 24) | (color & 0x00FFFFFF);
}

}  // namespace

void YHistoryGraphElement::GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum,
                                        double& yMaximum) const {
  xMinimum = XMinimum, xMaximum = XMaximum, yMinimum = YMinimum, yMaximum = YMaximum;
}

std::int32_t YHistoryGraphElement::MapTo(YDisplayElementOwner& owner) {
  MapOntoPlot(owner, XMinimum, XMaximum, YMinimum, YMaximum, plot, x, y);
  return plot.bottom - plot.top;
}

void YHistoryGraphElement::UpdateMapping(YDisplayElementOwner& owner) { MapTo(owner); }

void YHistoryGraphElement::MapSeries(const std::vector<float>& series, std::int32_t count, double step,
                                     double yOrigin, YAlignedArray<YPointF, 32>& points, bool withMarkers) {
  points.Clear(false);
  // Sorted because YMinimum may lie above YMaximum on a flipped axis, and std::clamp needs its
  // bounds in order.
  const double low = std::min(YMinimum, YMaximum), high = std::max(YMinimum, YMaximum);
  // Swaps the mapping's origin for yOrigin, so the baseline moves with a shifted series and stays
  // comparable with its points.
  const double baseline = std::round(y.ToScreen(Baseline) - y.origin + yOrigin);
  const std::int32_t available = std::min(count, static_cast<std::int32_t>(series.size()));
  for (std::int32_t i = 0; i < available; ++i) {
    // NaN and infinities are drawn at the low end of the range, so that no non-finite coordinate
    // reaches the drawer.
    const double value = std::isfinite(series[i]) ? std::clamp(static_cast<double>(series[i]), low, high) : low;
    const YPointF point{plot.left + i * step, (value + y.offset) * y.scale + yOrigin};
    points.Append(point);
    // With the baseline at 200, a point at 200 adds no marker and one at 187.6 adds a marker at
    // 188.
    if (withMarkers && std::fabs(point.y - baseline) >= 1e-10) {
      Markers.Append(YPoint{static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(std::lround(point.y))});
    }
  }
}

void YHistoryGraphElement::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  Markers.Clear(false);
  YClipScope clip(drawer, plot);
  if (clip.IsEmpty() || plot.IsEmpty()) return;
  // An empty range maps nothing.
  if (!std::isfinite(y.scale) || !std::isfinite(x.scale)) return;
  (void)owner;

  const std::int32_t width = plot.right - plot.left + 1;
  const std::int32_t n = std::min(width, static_cast<std::int32_t>(FirstSeries.size()));
  // The plot's edges are inclusive, hence the +1 in width. 100 values on 400 columns give a step
  // of 4; an empty series takes step 1 to avoid dividing by zero.
  const double step = n < 1 ? 1.0 : static_cast<double>(width) / n;
  const bool between = (GraphFlags & kFillsBetween) != 0;
  MapSeries(FirstSeries, n, step, y.origin, FirstPoints, MarkerAlpha > 0.0f);
  // Same count and step as the first series, so equal indices share a column. The origin lies two
  // pixels higher, which leaves a thin band where both series are equal.
  if (between) MapSeries(SecondSeries, n, step, y.origin - 2.0, SecondPoints, false);
  if (FirstPoints.IsEmpty()) return;

  const std::uint32_t color = GetColor(drawer);
  const double strength = std::max<double>(color >> 24, 1.0);
  // Fill, outline and markers are painted in this order, each blending over the one before. Their
  // alphas multiply the element's: colour alpha 200 with FillAlpha 0.5 fills at 100.
  if (FillAlpha > 1e-10f) {
    const std::uint32_t fill = WithAlpha(color, std::min(FillAlpha * strength, 255.0));
    if (between) {
      drawer.PaintHorizontalIntervalGraph(FirstPoints, SecondPoints, fill, kPaintAlphaBlend, YPoint{});
    } else {
      const YColorPair brush(fill, fill);
      const auto baseline = static_cast<std::int32_t>(std::lround(y.ToScreen(Baseline)));
      drawer.PaintHorizontalGraph(FirstPoints, baseline, brush, kPaintAlphaBlend, YPoint{});
    }
  }
  if (LineAlpha > 1e-10f) {
    const YPen pen{WithAlpha(color, std::min(LineAlpha * strength, 255.0)),
                   LineWidth > 1 ? drawer.ScaleX(LineWidth) : LineWidth, kPaintAlphaBlend};
    drawer.PaintHorizontalPolyLine(std::span<const YPointF>(FirstPoints.GetItems(), FirstPoints.GetCount()), pen,
                                   YPoint{});
    if (between) {
      drawer.PaintHorizontalPolyLine(std::span<const YPointF>(SecondPoints.GetItems(), SecondPoints.GetCount()), pen,
                                     YPoint{});
    }
  }
  if (MarkerAlpha > 1e-10f) {
    const std::uint32_t markerColor = WithAlpha(color, std::min(strength * MarkerAlpha, 255.0));
    const std::int32_t radius = drawer.ScaleX(MarkerSize);
    for (const YPoint& marker : Markers) drawer.FillCircle(marker, radius, markerColor, kPaintAlphaBlend);
  }
}
