#pragma once

#include <cstddef>

namespace platform {

// A heap block whose address is a multiple of alignment (a power of two); null when the heap is
// exhausted. Freed only by FreeAligned.
void* AllocateAligned(std::size_t byteCount, std::size_t alignment);
void FreeAligned(void* block);

// The bytes the process's heap has handed out and not taken back (small blocks and mapped large
// ones alike): what a benchmark reads before and after making something to know what it holds.
std::size_t HeapBytesInUse();

// Makes the memory behind a large block's whole pages in one call, for a block about to be written
// through: a block fresh from the system otherwise faults once per page as it is first written.
// Pages already there and the block's bytes stay as they are. Blocks under 128 KiB, which the
// heap hands out from pages it mostly holds already (larger ones it maps fresh), are left alone,
// and so is every block where the system cannot do it.
void PrefaultLargeBlock(void* block, std::size_t byteCount);
// Maps the pages around a block of the program's constant data (whole pages, which the program's
// image holds) in one call, for a block about to be read: each otherwise faults in as it is first
// read. The bytes stay as they are; nothing happens where the system cannot do it.
void PrefaultConstantBlock(const void* block, std::size_t byteCount);

// The size of a memory page; the system is asked once.
std::size_t MemoryPageSize();

// Reserves address space for at least byteCount bytes (whole pages) with no memory behind it:
// touching a page faults until it is committed. Null when the system refuses.
void* ReserveAddressRange(std::size_t byteCount);
// Makes byteCount bytes from base + offset (whole pages) readable and writable. False, changing
// nothing, when they reach outside the reservation (the last error then reads "out of memory"),
// when base is null (an invalid argument) or when the system refuses.
bool CommitPages(void* base, std::size_t offset, std::size_t byteCount);
// Gives the memory of those pages back to the system; they stay reserved, and fault when touched
// until they are committed again (reading zeros then). False as for CommitPages.
bool DecommitPages(void* base, std::size_t offset, std::size_t byteCount);
// Releases a whole reservation; null is ignored.
void ReleaseAddressRange(void* base);

}  // namespace platform
