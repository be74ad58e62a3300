#include "product/pellary/PellaryShapeGraph.h"

PellaryShapeGraph::~PellaryShapeGraph() {
  GainTables.Clear();
  for (YEqBandCascades* copy : Copies) {
    if (copy != nullptr) copy->Cascades.Clear(false, true);
  }
  Copies.Clear();
}
