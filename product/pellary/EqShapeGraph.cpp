/*
 * Teardown releases the gain tables, then each non-null copy's cascades, and empties Copies last.
 */
#include "product/pellary/EqShapeGraph.h"

EqShapeGraph::~EqShapeGraph() {
  GainTables.Clear();
  for (YEqBandCascades* copy : Copies) {
    if (copy != nullptr) copy->Cascades.Clear(false, true);
  }
  Copies.Clear();
}
