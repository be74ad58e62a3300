#pragma once

#include <cstdint>

class YGraphAxis;

// What the analyzer needs of a graph control it draws on; the GUI implements it.
class YAnalyzerGraph {
 public:
  struct Rect {
    double left = 0.0;
    double top = 0.0;
    double right = 1.0;
    double bottom = 0.0;
  };
  struct Range {
    double low = 0.0;
    double high = 1.0;
  };

  virtual Rect GetPlotRect() const = 0;
  virtual Range GetVisibleRangeX() const = 0;
  virtual Range GetVisibleRangeY() const = 0;
  // side 0 left, 1 right: the dB range of that side and the scale drawn there.
  virtual void SetLevelRange(std::int32_t side, double low, double high, const YGraphAxis& scale) = 0;
  virtual void SetColors(std::uint32_t axisColor, std::uint32_t gridColor) = 0;
  virtual void Invalidate() = 0;
  // Only the spectra changed: the area they are drawn in is painted again, not the labels around
  // it.
  virtual void InvalidateSpectra() { Invalidate(); }
  // The analyzer goes while the graph is attached: the graph lets go of what it holds of it,
  // without calling it.
  virtual void AnalyzerDestroyed() {}

 protected:
  ~YAnalyzerGraph() = default;
};
