#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

// Pages on both sides of an input that cannot be read: the input placed against the end of its
// page and then against its start, so a read one sample before or past it faults.
class GuardedInput {
 public:
  explicit GuardedInput(const std::vector<float>& values)
      : page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))), size(values.size() * sizeof(float)) {
    pages = std::max<std::size_t>(1, (size + page - 1) / page);
    base = static_cast<char*>(mmap(nullptr, (pages + 2) * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(base, MAP_FAILED);
    EXPECT_EQ(mprotect(base + page, pages * page, PROT_READ | PROT_WRITE), 0);
    if (size > 0) std::memcpy(AtEnd(), values.data(), size);
  }
  ~GuardedInput() { munmap(base, (pages + 2) * page); }
  GuardedInput(const GuardedInput&) = delete;
  GuardedInput& operator=(const GuardedInput&) = delete;
  float* AtEnd() const { return reinterpret_cast<float*>(base + (pages + 1) * page - size); }
  float* AtStart() const {
    std::memmove(base + page, AtEnd(), size);
    return reinterpret_cast<float*>(base + page);
  }

 private:
  std::size_t page;
  std::size_t size;
  std::size_t pages = 1;
  char* base;
};
