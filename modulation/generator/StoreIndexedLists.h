#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

// Lists stored one attribute per element, named prefix + (first + i), beside StoreDoubleArray (the
// double form). Loading reads a child of that name (its required "value") or the attribute.

// Saving writes an int32 for each element that differs from the default. Loading parses the stored
// text as an optional minus sign and decimal digits up to the first other unit (no digit gives 0);
// an element stored neither way takes the default.
void StoreIndexedIntegers(const YStoreContext& context, std::int32_t* values, std::int32_t count, const YString& prefix,
                          std::int32_t first, std::int32_t defaultValue);
// Saving writes every element as a float. Loading parses the text as a double (a comma counts as
// the decimal point); an element stored neither way, or holding no finite number, reads as 0.
void StoreIndexedFloats(const YStoreContext& context, float* values, std::int32_t count, const YString& prefix,
                        std::int32_t first);
