#pragma once

#include "modulation/meters/YMeterFeed.h"

class YHistoryGraph;
class YHistorySource;

// A mode's signal over the last seconds as a history graph of its smallest and largest magnitude.
class YHistoryFeed : public YMeterFeed {
 public:
  // The source and the graph; the graph's settings 0.8, 1.0 and its flag on.
  void Create(const YString& name, const YString& meterName) override;

  YHistorySource* GetHistorySource() const;
  YHistoryGraph* GetGraph() const;
};
