#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

// Stores count switches under the keys name followed by the index in decimal, the first switch
// under firstIndex. Saving writes an int8 for each switch that differs from the default. Loading
// takes for each key the required "value" attribute of a child item of that name, else the
// attribute of that name, else the default; a stored text that is empty or begins with "0" is
// off, any other on. A child without "value" raises "Could not find required attribute (value).",
// and the switches before it keep what they loaded.
void StoreFlagArray(const YStoreContext& context, const YString& name, bool* flags, std::int32_t count,
                    std::int32_t firstIndex, bool defaultValue);
