#pragma once

#include <cstdint>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "gui/controls/display/YAxisMapping.h"
#include "gui/drawing/drawer/YKeptFillSpans.h"
#include "gui/drawing/drawer/YKeptLineVisits.h"
#include "gui/editors/equalizer/EqShapeGraph.h"
#include "gui/editors/equalizer/YEqSectionSnapshot.h"

// The drawn response: 20 Hz to 20 kHz (logarithmic) across the plot, the source's level range up
// it, one point per pixel column, filled down to the zero level and outlined.
class EqShapeCurve : public EqShapeGraph {
 public:
  static constexpr double kMinX = 1.3010299956639813;
  static constexpr double kMaxX = 4.301029995663981;

  void GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const override;
  // From the owner's plot and view window; the plot's height.
  std::int32_t MapTo(YDisplayElementOwner& owner);
  void UpdateMapping(YDisplayElementOwner& owner) override { MapTo(owner); }
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;

  YAxisMapping MappingX;
  YAxisMapping MappingY;
  YRect Plot;
  double LevelLow = -24.0;
  double LevelHigh = 24.0;
  YAlignedArray<YPointF, 32> Curve;
  // The level of every plot column, kept while the source's stamp, the plot and the mapping stay:
  // a repaint of an unchanged curve evaluates nothing.
  YAlignedArray<double, 0> ColumnLevels;
  float LineAlpha = 1.0f;
  std::int32_t LineWidth = 2;
  float FillAlpha = 0.3f;
  double ZeroLevel = 0.0;

 private:
  // The columns' levels of the whole plot, from the cache when its key still holds.
  void EvaluateColumns();

  struct CacheKey {
    std::uint64_t stamp = 0;
    YRect plot;
    double x[3] = {};
    double low = 0.0, high = 0.0;
    bool operator==(const CacheKey&) const = default;
  };
  CacheKey cached;
  YKeptFillSpans fillSpans;
  YKeptLineVisits lineVisits;
};
