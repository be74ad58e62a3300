/*
 * Sizes the comparison slots and bounds oversampling from the loaded definition.
 */
#include "product/YPluginState.h"

#include <algorithm>

#include "product/OversamplingLimit.h"

YPluginState::YPluginState() {
  // Range 0 to 0 allows no oversampling until the definition is read.
  oversampling.Value.Min = 0;
  oversampling.Value.Max = 0;
}

void YPluginState::ReadDefinition() {
  const std::size_t size = static_cast<std::size_t>(GetPublicCount());
  for (std::vector<double>& values : slotValues.Slots) values.assign(size, 0.0);
  const std::int32_t maxOversampling =
      definition.HasAttribute("maxoversampling") ? definition.GetAttribute().AsInt32() : 8;
  oversampling.Value.Max = OversamplingExponentLimit(maxOversampling);
  // The new maximum may lie below the current value.
  oversampling.Value.Clamp();
}
