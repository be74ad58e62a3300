#pragma once

#include <array>
#include <cstdint>

#include "gui/controls/display/YValueMarker.h"

// A horizontal line at the height of a bound double value that the user drags up and down,
// reporting each change through Changed: the horizontal value marker as the meters display holds
// it.
class YValueLine : public YHorizontalMarker {};

// The meters display's value lines, side by side.
inline constexpr std::int32_t kValueLineCount = 4;
using YValueLines = std::array<YValueLine, kValueLineCount>;

// Makes the four lines anew in their storage, one after the other: each leaves its owner and
// drops its handlers, then starts as a new line does (the shape colour, no own colour, opacity 0.9,
// no owner and no value, its own empty event). The display binds them to its values afterwards.
void ConstructValueLines(YValueLines& target);
