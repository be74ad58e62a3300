#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/display/YHistoryGraphElement.h"
#include "modulation/meters/YMeter.h"

class YDisplayElementOwner;

// A meter that shows its source's history as a graph inside a graph editor.
class YLevelHistoryMeter : public YMeter {
 public:
  using YMeter::YMeter;

  // Copies the meter's appearance into the graph: hidden while the host is disabled; the colour
  // rescaled against the graph editor's style colour (styleColor, 0xAARRGGBB; none: as it is).
  void UpdateDisplay() override { UpdateDisplay(nullptr); }
  void UpdateDisplay(const std::uint32_t* styleColor);
  // Shows the graph in the editor.
  void Attach(YDisplayElementOwner& editor);
  // The history length n (when the source's lock is free), then the history into the graph; a busy
  // lock leaves the graph as it was until the next refresh.
  void Update(std::int32_t length) override;

  // The colour whose largest channel byte becomes t: the style colour's largest byte when at least
  // 128, else min(128, the colour's own largest byte). Black becomes t in each; the alpha stays.
  static YColor RescaledColor(YColor color, const std::uint32_t* styleColor);

  YHistoryGraphElement Graph;
  std::vector<float> History;
  std::int32_t HistoryPosition = 0;
};
