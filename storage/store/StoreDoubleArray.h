#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

class YXMLItem;

// The stored text of one element: a child of that name (its required "value", raising "Could not
// find required attribute ({0})." without one) or else an attribute of that name. False when
// neither is there.
bool LoadIndexedText(YXMLItem& item, const YString& key, YString& text);

// Element i of the array under the key prefix + (first + i). Saving writes a double attribute for
// each element 1e-10 or more from the default. Loading reads, first match wins, a child of that
// name (its required "value") or an attribute of that name, each as decimal text (a comma counts
// as the decimal point); otherwise, or when the text holds no finite number, the default. A child
// without "value" raises, and the elements before it stay loaded.
void StoreDoubleArray(const YStoreContext& context, double* values, std::int32_t count, const YString& prefix,
                      std::int32_t first, double defaultValue);
