/*
 * Empties a layout for reuse; without this, labels would pile up, because a layout pass appends
 * them.
 */
#include "analyzer/axes/YAxisLayout.h"

void YAxisLayout::Clear() {
  lines.Clear(true);
  labels.Clear(false, false);
}
