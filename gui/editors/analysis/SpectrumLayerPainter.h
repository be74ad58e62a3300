#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/graphics/YPoint.h"
#include "analyzer/layers/SpectrumLayer.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/drawing/drawer/ColumnSpans.h"
#include "gui/editors/analysis/Sonogram.h"
#include "gui/editors/analysis/SpectrumColumnReader.h"


// Paints one analyzer layer's spectrum over a graph: a filled curve with an outline, or bars, in
// the layer's colour or along the rainbow; labels at its four strongest peaks and a strip of
// level colours along the bottom. The layer keeps the data and the style; the graph keeps only
// the display copy of the last paint. GUI thread only.
class YSpectrumGraph : public YDisplayElement {
 public:
  using Reader = SpectrumColumnReader::Kind;

  explicit YSpectrumGraph(YSpectrumLayer& layer) : layer(layer) {}

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;

  // Display value at x (0 … 1 over the whole frequency axis) with the reader of the last paint.
  double Read(double x) const { return reader.Read(display, x); }
  Reader GetReader() const { return reader.kind; }
  std::int32_t GetReaderHalfWidth() const { return reader.halfWidth; }
  std::int32_t GetBarCount() const { return barCount; }
  const float* GetDisplay() const { return display; }
  YSpectrumLayer& GetLayer() const { return layer; }

  // Value (0 … 1) down to which the curve is filled and from which bars rise.
  double Baseline = 0.0;

 private:
  struct Mapping {
    double xMin = 0.0, xSpan = 1.0, xScale = 0.0, xInverse = 0.0;
    double yMin = 0.0, yScale = 0.0;
    double left = 0.0, bottom = 0.0;
    double ToX(double x) const { return (x - xMin) * xScale + left; }
    double ToY(double y) const { return (y - yMin) * yScale + bottom; }
  };

  void PreparePaint(std::int32_t plotWidth, double xSpan);
  std::uint32_t LayerColor(YDrawer& drawer) const;
  void DrawPeakLabels(YDisplayElementOwner& owner, YDrawer& drawer, const YRect& plot, const Mapping& m,
                      std::uint32_t color);
  void DrawStrip(YDrawer& drawer, const YRect& plot, const Mapping& m, std::uint32_t alpha);
  void DrawCurve(YDrawer& drawer, const YRect& plot, const Mapping& m, std::uint32_t color);

  YSpectrumLayer& layer;
  // The layer's look, read once at the start of a paint.
  YSpectrumLayer::Look look{};
  float display[1024] = {};
  SpectrumColumnReader reader;
  std::int32_t barCount = 0;
  YAlignedArray<YPointF, 32> points;
  // The strip's columns of the last paint, kept for their storage.
  std::vector<YColumnSpan> stripColumns;
  YLevelPalette stripPalette;
};
