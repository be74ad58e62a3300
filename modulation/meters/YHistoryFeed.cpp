/*
 * Builds a history source and the graph that reads it, and passes both to Adopt without a channel
 * meter.
 */
#include "modulation/meters/YHistoryFeed.h"

#include <memory>

#include "modulation/meters/YHistoryGraph.h"
#include "modulation/meters/YHistorySource.h"

void YHistoryFeed::Create(const YString&, const YString& meterName) {
  auto source = std::make_unique<YHistorySource>();
  // The graph keeps a reference to the source, so the source must outlive it.
  auto graph = std::make_unique<YHistoryGraph>(meterName, *source);
  graph->Low = 0.8f;
  graph->High = 1.0f;
  graph->Filled = true;
  Adopt(std::move(source), nullptr, std::move(graph));
}

YHistorySource* YHistoryFeed::GetHistorySource() const { return static_cast<YHistorySource*>(GetSource()); }

YHistoryGraph* YHistoryFeed::GetGraph() const { return static_cast<YHistoryGraph*>(GetMeter()); }
