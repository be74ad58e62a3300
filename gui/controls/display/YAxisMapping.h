#pragma once

#include <cmath>
#include <cstdint>

// How a display element maps one axis of its data range onto the plot: screen = (v + offset) ×
// scale + origin. With view following, only the owner's visible fraction of the range spans the
// plot.
struct YAxisMapping {
  double offset = 0.0, scale = 1.0, inverseScale = 1.0, origin = 0.0, reciprocalRange = 1.0;
  double clampMinimum = 0.0, clampMaximum = 1.0;

  // The range minimum..maximum onto the pixels from..to.
  static YAxisMapping Map(double minimum, double maximum, bool followsView, double viewStart, double viewEnd,
                          double from, double to) {
    YAxisMapping mapping;
    mapping.clampMinimum = minimum;
    mapping.clampMaximum = maximum;
    const double span = maximum - minimum;
    double start = minimum;
    double end = 1.0;
    if (followsView) {
      end = viewEnd;
      start = viewStart * span + minimum;
    }
    const double visible = end * span + (minimum - start);
    mapping.offset = -start;
    mapping.origin = from;
    mapping.scale = (to - from) / visible;
    mapping.inverseScale = visible / (to - from);
    mapping.reciprocalRange = 1.0 / span;
    return mapping;
  }
  double ToScreen(double value) const { return (value + offset) * scale + origin; }
  // The value at a screen position: ToScreen turned round.
  double FromScreen(double screen) const { return (screen - origin) * inverseScale - offset; }
  // The screen position rounded to its pixel.
  std::int32_t ToPixel(double value) const { return static_cast<std::int32_t>(std::lround(ToScreen(value))); }
};
