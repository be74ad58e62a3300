#pragma once

#include <cstdint>
#include <vector>

#include "modulation/meters/YMeterView.h"

class YHistorySource;
class YHistoryGraphHost;

// The view of a history feed: two curves, copied from its source's rings on each update. GUI
// thread only.
class YHistoryGraph : public YMeterView {
 public:
  YHistoryGraph(const YString& name, YHistorySource& source) : YMeterView(name), Source(source) {}

  // Registers the graph with the editor that draws it.
  void AddToGraph(YHistoryGraphHost& host);
  // Lets the source push once, copies both rings with their write positions and refreshes the
  // graph editor.
  void Update();

  YHistorySource& Source;
  YHistoryGraphHost* Host = nullptr;
  std::vector<float> Curves[2];
  std::int32_t Positions[2] = {0, 0};
  // The graph's own display settings; the feed sets them at creation.
  float Low = 0.0f;
  float High = 1.0f;
  bool Filled = false;
};
