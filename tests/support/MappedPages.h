#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/PlatformMemory.h"

// How many of the pages from `first` to `end` the process has mapped, read from its page map; -1
// when the system does not tell.
inline int MappedPages(const void* first, const void* end) {
  const std::size_t page = platform::MemoryPageSize();
  const int map = open("/proc/self/pagemap", O_RDONLY);
  if (map < 0) return -1;
  int mapped = 0;
  for (auto at = reinterpret_cast<std::uintptr_t>(first) / page * page; at < reinterpret_cast<std::uintptr_t>(end); at += page) {
    std::uint64_t entry = 0;
    if (pread(map, &entry, sizeof entry, static_cast<off_t>(at / page * sizeof entry)) != static_cast<ssize_t>(sizeof entry)) {
      close(map);
      return -1;
    }
    mapped += static_cast<int>(entry >> 63);
  }
  close(map);
  return mapped;
}

// Whether the system maps a range's pages in on request (Linux 5.14 and later), asked of a page of
// the program's own code.
inline bool SystemMapsPagesAhead() {
#ifdef MADV_POPULATE_READ
  const std::size_t page = platform::MemoryPageSize();
  const auto code = reinterpret_cast<std::uintptr_t>(&SystemMapsPagesAhead) / page * page;
  return madvise(reinterpret_cast<void*>(code), page, MADV_POPULATE_READ) == 0;
#else
  return false;
#endif
}
