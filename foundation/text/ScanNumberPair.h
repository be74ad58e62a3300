#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// Two numbers as "x,y", or "x;y" as older files wrote them. False, leaving first and second as
// they were, unless one of the two forms gives both numbers.
bool ScanNumberPair(const YString& text, std::int32_t& first, std::int32_t& second);
bool ScanNumberPair(const YString& text, double& first, double& second);
