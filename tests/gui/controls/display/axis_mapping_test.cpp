#include <gtest/gtest.h>

#include <cmath>

#include "gui/controls/display/YAxisMapping.h"

namespace {

struct MappingCase {
  const char* name;
  double minimum, maximum;
  bool followsView;
  double viewStart, viewEnd;
  double from, to;
};

// Across, down (screen y grows downwards), a reversed range and a followed view that shows the
// middle half of the range.
constexpr MappingCase kCases[] = {
    {"across", 0.0, 1.0, false, 0.0, 1.0, 10.0, 410.0},
    {"down", -24.0, 24.0, false, 0.0, 1.0, 300.0, 20.0},
    {"reversed range", 5.0, -3.0, false, 0.0, 1.0, 0.0, 99.0},
    {"followed view", 20.0, 20000.0, true, 0.25, 0.75, 5.0, 805.0},
};

// The value at a screen position, straight from the fractions: where the position lies between
// from and to is where the value lies within the visible part of the range.
double NaiveValueAt(const MappingCase& c, double screen) {
  const double span = c.maximum - c.minimum;
  const double first = c.followsView ? c.minimum + c.viewStart * span : c.minimum;
  const double last = c.followsView ? c.minimum + c.viewEnd * span : c.maximum;
  return first + (screen - c.from) / (c.to - c.from) * (last - first);
}

TEST(AxisMapping, FromScreenIsTheValueAtAPositionAndUndoesToScreen) {
  for (const MappingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const YAxisMapping mapping =
        YAxisMapping::Map(c.minimum, c.maximum, c.followsView, c.viewStart, c.viewEnd, c.from, c.to);
    const double tolerance = 1e-9 * (std::abs(c.maximum) + std::abs(c.minimum));
    for (const double t : {0.0, 0.125, 0.5, 0.9, 1.0}) {
      const double screen = c.from + t * (c.to - c.from);
      EXPECT_NEAR(mapping.FromScreen(screen), NaiveValueAt(c, screen), tolerance);
      const double value = NaiveValueAt(c, screen);
      EXPECT_NEAR(mapping.FromScreen(mapping.ToScreen(value)), value, tolerance);
    }
  }
}

}  // namespace
