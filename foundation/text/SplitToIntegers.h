#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"
#include "foundation/containers/YArrayHeap.h"
#include "foundation/text/YString.h"

using YIntegerList = YArray<std::int32_t, 32, YAlignedHeap>;

// Appends to list (not cleared first) the pieces of text between the separators, each read as a
// decimal integer with an optional sign up to its first other unit (no digits give 0, a number
// beyond the 32-bit range the nearer end of it). An empty piece appends fallback; a separator at
// the very end adds nothing. With "," and 0: "1,,3" gives 1, 0, 3; ",5" gives 0, 5; "7," gives 7.
void SplitToIntegers(const YString& text, char16_t separator, YIntegerList& list, std::int32_t fallback);
