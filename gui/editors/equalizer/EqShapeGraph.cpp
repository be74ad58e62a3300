/*
 * Forwards to the source, taking the snapshot under a guard and answering for a missing source
 * with fixed results.
 */
#include "gui/editors/equalizer/EqShapeGraph.h"

#include "foundation/system/Guard.h"

bool EqShapeGraph::Snapshot() {
  if (Source == nullptr) return false;
  return Guarded("EqShapeGraph::Paint", false, [this] {
    Source->TakeSnapshot();
    return true;
  });
}

void EqShapeGraph::Paint(YDisplayElementOwner&, YDrawer&) { Snapshot(); }

double EqShapeGraph::Evaluate(double log10Frequency) const {
  return Source != nullptr ? Source->LevelAt(log10Frequency) : -200.0;
}
