#pragma once

#include <cstdint>

#include "foundation/memory/YBuffer.h"

class YStream;

// Up to count bytes from the stream's position, read in pieces until count or the end of the data:
// a size field of a hostile file costs only the memory of the bytes that are really there. The
// caller compares the result's size with the count it asked for.
YBuffer ReadBlock(YStream& stream, std::int64_t count);
