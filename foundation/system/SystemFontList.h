#pragma once

#include "foundation/containers/YOwnedPointerArray.h"

// An entry of the system's font list; the drawing layer derives its font records from it.
class YSystemFontEntry {
 public:
  virtual ~YSystemFontEntry() = default;
};

// The fonts the system offers, filled by the drawing layer's font scan. Empty from load on; at
// unload every entry still in it is deleted.
YOwnedPointerArray<YSystemFontEntry>& SystemFontList();
