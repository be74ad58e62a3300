#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/display/YDisplayElement.h"

// A display element that draws one or two series of values; the series can be loaded from history
// rings whose write position marks the oldest entry.
class YCurveElement : public YDisplayElement {
 public:
  // Each series becomes its ring unrolled from the write position, oldest first; an empty or
  // missing ring gives one value 0 (the second series is loaded only with a second ring).
  void LoadHistory();

  std::vector<float> FirstSeries;
  std::vector<float> SecondSeries;
  const std::vector<float>* FirstHistory = nullptr;
  std::int32_t FirstWritePosition = 0;
  const std::vector<float>* SecondHistory = nullptr;
  std::int32_t SecondWritePosition = 0;
};
