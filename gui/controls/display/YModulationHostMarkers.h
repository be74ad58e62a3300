#pragma once

#include "gui/controls/display/YValueMarker.h"

class YModulationHost;

// The four horizontal level markers of the modulation host's time graph, marker k showing the
// host's guide value k in style colour 2. Members are destroyed in reverse order: markers 3 to 0.
class YModulationHostMarkers {
 public:
  static constexpr int kCount = 4;
  explicit YModulationHostMarkers(YModulationHost& host);

  YHorizontalMarker Markers[kCount];
};
