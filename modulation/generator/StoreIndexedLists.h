#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

// Lists stored one attribute per element, named prefix + (first + i), beside StoreDoubleArray (the
// double form). Loading reads a child of that name (its required "value") or the attribute.

// Saving writes an int32 for each element that differs from the default. Loading parses the stored
// text as an optional minus sign and decimal digits up to the first other unit (no digit gives 0);
// a number outside the int32 range is taken at its nearest end; an element stored neither way
// takes the default.
void StoreIndexedIntegers(const YStoreContext& context, std::int32_t* values, std::int32_t count, const YString& prefix,
                          std::int32_t first, std::int32_t defaultValue);
// Saving writes every element as a float. Loading parses the text as a double (a comma counts as
// the decimal point); an element stored neither way, or holding no finite number, reads as 0.
void StoreIndexedFloats(const YStoreContext& context, float* values, std::int32_t count, const YString& prefix,
                        std::int32_t first);
// The 32 values of a step list, each written as a double whatever its value (unlike
// StoreDoubleArray, which leaves out defaults); loaded as StoreIndexedFloats loads.
constexpr std::int32_t kIndexedDoubleCount = 32;
void StoreIndexedDoubles(const YStoreContext& context, double (&values)[kIndexedDoubleCount], const YString& prefix,
                         std::int32_t first);
