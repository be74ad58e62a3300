#include "platform/PlatformMemory.h"

#include <cstdlib>

namespace platform {

void* AllocateAligned(std::size_t byteCount, std::size_t alignment) {
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (byteCount + alignment - 1) & ~(alignment - 1);
  return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void FreeAligned(void* block) { std::free(block); }

}  // namespace platform
