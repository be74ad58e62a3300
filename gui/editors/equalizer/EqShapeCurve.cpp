/*
 * Turns the source's response into one screen point per pixel column and draws them as a fill and
 * an outline. A paint maps the axes, takes the snapshot and then evaluates the levels; the cache
 * key is built from the results of the first two, so the order must stay. Levels are kept for the
 * whole plot, points only for the clipped columns, so a partial repaint can reuse the levels.
 */
#include "gui/editors/equalizer/EqShapeCurve.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "gui/controls/display/YColorPair.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"

namespace {

// Clamped before the cast, so the alpha cannot spill out of its byte; the fraction is dropped,
// 127.5 giving 127.
std::uint32_t WithLineAlpha(std::uint32_t color, double alpha) {
  return (static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 255.0)) << 24) | (color & 0x00FFFFFF);
}

}  // namespace

void EqShapeCurve::GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const {
  xMinimum = kMinX, xMaximum = kMaxX, yMinimum = LevelLow, yMaximum = LevelHigh;
}

std::int32_t EqShapeCurve::MapTo(YDisplayElementOwner& owner) {
  // Read again at each mapping, so a changed range shows at the next paint; without a source the
  // last range stays.
  if (Source != nullptr) Source->GetLevelRange(LevelLow, LevelHigh);
  MapOntoPlot(owner, kMinX, kMaxX, LevelLow, LevelHigh, Plot, MappingX, MappingY);
  return Plot.bottom - Plot.top;
}

void EqShapeCurve::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  MapTo(owner);
  YClipScope clip(drawer, Plot);
  if (clip.IsEmpty() || Plot.IsEmpty()) return;
  if (!Snapshot()) return;
  // A plot of one pixel, or a level range of nothing, maps nothing.
  if (!std::isfinite(MappingX.inverseScale) || !std::isfinite(MappingY.scale)) return;

  const YRect area = drawer.GetClipRect();
  const std::uint32_t color = GetColor(drawer);
  const double low = std::min(LevelLow, LevelHigh), high = std::max(LevelLow, LevelHigh);
  EvaluateColumns();
  Curve.SetCount(area.right - area.left + 1);
  // Levels count from the plot's left edge, not the clip's: with Plot.left 10 and area.left 50 the
  // first point takes level 40.
  for (std::int32_t x = area.left, i = 0; x <= area.right; ++x, ++i) {
    Curve[i] = YPointF{static_cast<double>(x), MappingY.ToScreen(ColumnLevels[x - Plot.left])};
  }
  const double strength = std::max<double>(color >> 24, 1.0);
  if (FillAlpha > 1e-10f) {
    YColorPair brush(color, color);
    brush.ScaleAlpha(FillAlpha);
    // A zero level outside the range is moved to its nearer end: for 6 to 24 dB the fill ends at
    // 6.
    const auto base = static_cast<std::int32_t>(std::lround(MappingY.ToScreen(std::clamp(ZeroLevel, low, high))));
    drawer.PaintKeptHorizontalGraph(Curve, base, brush, kPaintAlphaBlend, YPoint{}, fillSpans);
  }
  if (LineAlpha > 1e-10f) {
    const YPen pen{WithLineAlpha(color, std::min(LineAlpha * strength, 255.0)),
                   LineWidth > 1 ? drawer.ScaleX(LineWidth) : LineWidth, kPaintAlphaBlend};
    // The analyzer beneath changes at every frame, the curve seldom: its walk is kept, as its
    // fill's spans are.
    drawer.PaintKeptPolyLine(std::span<const YPointF>(Curve.GetItems(), Curve.GetCount()), pen, YPoint{}, lineVisits);
  }
  (void)owner;
}

void EqShapeCurve::EvaluateColumns() {
  const CacheKey key{Source != nullptr ? Source->GetSnapshotStamp() : 0,
                     Plot,
                     {MappingX.origin, MappingX.inverseScale, MappingX.offset},
                     LevelLow,
                     LevelHigh};
  const std::int32_t columns = Plot.right - Plot.left + 1;
  // Stamp 0 never matches, so a curve without a source is evaluated every time, and the initial
  // empty key cannot pass for a filled cache.
  if (key.stamp != 0 && key == cached && ColumnLevels.GetCount() == columns) return;
  cached = key;
  // The range may be upside down, and std::clamp requires its lower bound first.
  const double low = std::min(LevelLow, LevelHigh), high = std::max(LevelLow, LevelHigh);
  ColumnLevels.SetCount(columns);
  for (std::int32_t i = 0; i < columns; ++i) {
    double level = Evaluate(MappingX.FromScreen(Plot.left + i));
    // A column the response cannot be evaluated at stands at the top; one that is not a number
    // at the bottom.
    ColumnLevels[i] = std::isnan(level) ? low : std::clamp(level, low, high);
  }
}
