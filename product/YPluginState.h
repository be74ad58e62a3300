#pragma once

#include <cstdint>

#include "plugin/parameters/YIntParameter.h"
#include "presets/plugin/YPluginDefinition.h"

// The product's state block: the plug-in definition object (definition tree, comparison slots,
// preset sections) and the oversampling exponent. The analyzers and tuners of the editor's
// displays live in the plug-in's analysis slots.
class YPluginState : public YPluginDefinition {
 public:
  YPluginState();

  // Sizes both slots to "publicmulti" (bounded to 0 ... kLargestPublicCount) zeroed values and
  // sets the oversampling exponent's largest value from "maxoversampling" (8 when absent).
  void ReadDefinition();

  std::int32_t oversamplingExponent = 0;
  YIntParameter oversampling{oversamplingExponent};
};
