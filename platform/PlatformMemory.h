#pragma once

#include <cstddef>

namespace platform {

// A heap block whose address is a multiple of alignment (a power of two); null when the heap is
// exhausted. Freed only by FreeAligned.
void* AllocateAligned(std::size_t byteCount, std::size_t alignment);
void FreeAligned(void* block);

}  // namespace platform
