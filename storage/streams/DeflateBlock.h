#pragma once

#include <cstdint>

#include "foundation/memory/YBuffer.h"

// A block held in memory as one zlib stream at level 9, as the stored forms write it, with a
// window and hash table no larger than the block needs: small blocks (presets, settings values)
// then cost a fraction of the library's full state to compress, and inflate as any zlib stream.
// Raises "Data could not be compressed." on failure.
YBuffer DeflateBlock(const void* bytes, std::int64_t count);
