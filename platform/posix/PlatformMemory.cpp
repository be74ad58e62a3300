#include "platform/PlatformMemory.h"

#include <errno.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

void* AllocateAligned(std::size_t byteCount, std::size_t alignment) {
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (byteCount + alignment - 1) & ~(alignment - 1);
  return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void FreeAligned(void* block) { std::free(block); }

std::size_t HeapBytesInUse() {
  const struct mallinfo2 counts = mallinfo2();
  return counts.uordblks + counts.hblkhd;
}

std::size_t MemoryPageSize() {
  static const std::size_t pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return pageSize;
}

void PrefaultLargeBlock(void* block, std::size_t byteCount) {
#ifdef MADV_POPULATE_WRITE
  constexpr std::size_t kLargeBlock = 128 * 1024;
  if (block == nullptr || byteCount < kLargeBlock) return;
  const std::size_t page = MemoryPageSize();
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + byteCount) / page * page;
  // A kernel without it refuses, and the pages fault as before.
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)byteCount;
#endif
}

void PrefaultConstantBlock(const void* block, std::size_t byteCount) {
#ifdef MADV_POPULATE_READ
  if (block == nullptr || byteCount == 0) return;
  const std::size_t page = MemoryPageSize();
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = start / page * page;
  const std::uintptr_t end = (start + byteCount + page - 1) / page * page;
  // A kernel without it refuses, and the pages fault as before.
  madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_READ);
#else
  (void)block;
  (void)byteCount;
#endif
}

namespace {

// munmap needs the length, which the callers do not keep: one read-only page in front of every
// reservation holds it. Being read-only, it also faults a write just below the range.
struct Header {
  std::size_t mappedBytes;
};

std::byte* MappingOf(void* base) { return static_cast<std::byte*>(base) - MemoryPageSize(); }

std::size_t ReservedBytes(void* base) {
  return reinterpret_cast<const Header*>(MappingOf(base))->mappedBytes - MemoryPageSize();
}

bool Protect(void* base, std::size_t offset, std::size_t byteCount, int protection) {
  // A caller that resizes the null of a refused reservation gets an error, not a fault.
  if (base == nullptr) {
    errno = EINVAL;
    return false;
  }
  if (offset > ReservedBytes(base) || byteCount > ReservedBytes(base) - offset) {
    errno = ENOMEM;
    return false;
  }
  return byteCount == 0 || mprotect(static_cast<std::byte*>(base) + offset, byteCount, protection) == 0;
}

}  // namespace

void* ReserveAddressRange(std::size_t byteCount) {
  const std::size_t page = MemoryPageSize();
  if (byteCount > SIZE_MAX - 2 * page) {
    errno = ENOMEM;
    return nullptr;
  }
  const std::size_t mappedBytes = page + (byteCount + page - 1) / page * page;
  void* mapping = mmap(nullptr, mappedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  if (mprotect(mapping, page, PROT_READ | PROT_WRITE) != 0) {
    munmap(mapping, mappedBytes);
    return nullptr;
  }
  static_cast<Header*>(mapping)->mappedBytes = mappedBytes;
  mprotect(mapping, page, PROT_READ);
  return static_cast<std::byte*>(mapping) + page;
}

bool CommitPages(void* base, std::size_t offset, std::size_t byteCount) {
  return Protect(base, offset, byteCount, PROT_READ | PROT_WRITE);
}

bool DecommitPages(void* base, std::size_t offset, std::size_t byteCount) {
  if (!Protect(base, offset, byteCount, PROT_NONE)) return false;
  // Private anonymous pages given back read as zeros when committed again.
  return byteCount == 0 || madvise(static_cast<std::byte*>(base) + offset, byteCount, MADV_DONTNEED) == 0;
}

void ReleaseAddressRange(void* base) {
  if (base == nullptr) return;
  std::byte* mapping = MappingOf(base);
  munmap(mapping, reinterpret_cast<const Header*>(mapping)->mappedBytes);
}

}  // namespace platform
