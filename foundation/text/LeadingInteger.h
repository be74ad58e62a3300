#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// The decimal integer at the start of units [at, end) of text: an optional leading "-", then the
// digits up to the first other unit (0 without digits). The magnitude is held to bound, so that no
// run of digits can overflow (bound at most 2^59). at is left after the last unit read.
std::int64_t ReadLeadingInteger(const YString& text, std::int32_t& at, std::int32_t end, std::int64_t bound);

// The same from the start of the whole text.
std::int64_t LeadingInteger(const YString& text, std::int64_t bound);
