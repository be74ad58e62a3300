#pragma once

#include <cstdint>

// Address space reserved once for a buffer that grows and shrinks in place (long sample buffers):
// memory pages are committed inside it as the used size grows and given back as it shrinks, so the
// buffer never moves. No locks: one thread at a time resizes one range.

// Reserves at least size bytes, rounded up to whole pages, none committed yet; null when size is
// 0 or negative or when the system refuses.
void* ReserveVirtualMemory(std::int64_t size);

// Commits exactly the pages that cover the first newSize bytes from base, given that those covering
// oldSize bytes are committed now (negative sizes count as 0). Raises "Error reallocating virtual
// memory: " and the system's text when the system refuses, when the pages reach outside the
// reservation or when base is null; the pages committed before stay committed.
void ResizeVirtualMemory(void* base, std::int64_t oldSize, std::int64_t newSize);

// Releases the whole range; null is ignored.
void ReleaseVirtualMemory(void* base);
