/*
 * Each update makes the source write one new entry per curve, then copies the rings and asks the
 * host, if one was set, to redraw.
 */
#include "modulation/meters/YHistoryGraph.h"

#include "modulation/meters/YHistoryGraphHost.h"
#include "modulation/meters/YHistorySource.h"

void YHistoryGraph::AddToGraph(YHistoryGraphHost& host) {
  Host = &host;
  host.AddGraph(*this);
}

void YHistoryGraph::Update() {
  Source.Push();
  for (std::int32_t k = 0; k < 2; ++k) {
    const YHistorySourceBase::Channel& channel = Source.GetChannel(k);
    Curves[k] = channel.Ring;
    Positions[k] = channel.Position;
  }
  if (Host != nullptr) Host->Refresh(*this);
}
