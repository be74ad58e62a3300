#pragma once

#include <cstdint>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "gui/controls/display/YAxisMapping.h"
#include "gui/controls/display/YCurveElement.h"

// A level history inside a graph's plot: the first series as a curve filled down to the baseline
// (or, with kFillsBetween, between the two series), its outline and point markers where it leaves
// the baseline. At most one point per plot column.
class YHistoryGraphElement : public YCurveElement {
 public:
  // Bit of GraphFlags.
  static constexpr std::uint8_t kFillsBetween = 0x01;

  void GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const override;
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  void UpdateMapping(YDisplayElementOwner& owner) override;
  // The mapping for the owner's plot; returns the plot's height (bottom − top).
  std::int32_t MapTo(YDisplayElementOwner& owner);

  double XMinimum = 0.0, YMinimum = 0.0, XMaximum = 1.0, YMaximum = 1.0;
  float LineAlpha = 1.0f;
  std::int32_t LineWidth = 1;
  float FillAlpha = 0.5f;
  float MarkerAlpha = 0.0f;
  std::int32_t MarkerSize = 0;
  double Baseline = 0.0;
  std::uint8_t GraphFlags = 0;

  // What the last paint drew, in owner coordinates.
  YAlignedArray<YPointF, 32> FirstPoints;
  YAlignedArray<YPointF, 32> SecondPoints;
  YArray<YPoint, 8> Markers;

 private:
  void MapSeries(const std::vector<float>& series, std::int32_t count, double step, double yOrigin,
                 YAlignedArray<YPointF, 32>& points, bool withMarkers);

  YAxisMapping x, y;
  YRect plot{0, 0, -1, -1};
};
