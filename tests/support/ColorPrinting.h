#pragma once

#include <ostream>

#include "foundation/graphics/YColor.h"

// Readable test output for colours, channel by channel.
inline void PrintTo(const YColor& color, std::ostream* out) {
  *out << "RGBA(" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ", " << int{color.a} << ')';
}
