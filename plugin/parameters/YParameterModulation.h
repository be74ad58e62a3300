#pragma once

#include "storage/store/YStoreContext.h"

// The modulation settings a continuous parameter may own; the modulation layer implements them.
class YParameterModulation {
 public:
  virtual ~YParameterModulation() = default;
  // Writes the settings into the context's item or reads them back.
  virtual void Store(const YStoreContext& context) = 0;
};
