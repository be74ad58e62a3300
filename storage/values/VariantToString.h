#pragma once

#include "foundation/text/YString.h"
#include "storage/values/YVariant.h"

// Sets out to the value's text (YVariant::AsString) and hands out back, for code that fills a
// text it keeps.
inline YString& VariantToString(YString& out, const YVariant& value) {
  out = value.AsString();
  return out;
}
