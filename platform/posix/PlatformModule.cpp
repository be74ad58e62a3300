#include "platform/PlatformModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <atomic>
#include <cstring>

namespace platform {

namespace {

std::atomic<bool> servicesFailing{false};

std::size_t CopyPath(const char* source, char* path, std::size_t capacity) {
  const std::size_t length = std::strlen(source);
  if (length == 0 || length >= capacity) return 0;
  std::memcpy(path, source, length + 1);
  return length;
}

}  // namespace

std::size_t GetOwnLibraryPath(char* path, std::size_t capacity) {
  if (path == nullptr || capacity == 0) return 0;
  Dl_info info{};
  // Any address inside the library names it; this function's own is at hand.
  if (dladdr(reinterpret_cast<void*>(&GetOwnLibraryPath), &info) != 0 && info.dli_fname != nullptr &&
      info.dli_fname[0] != 0) {
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved) != nullptr) return CopyPath(resolved, path, capacity);
  }
  // Linked into the program itself, the loader may report only the name it was started by.
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
  if (length <= 0) return 0;
  program[length] = 0;
  return CopyPath(program, path, capacity);
}

std::int32_t StartSystemServices() { return servicesFailing.load() ? 1 : 0; }

void StopSystemServices() {}

void SetSystemServicesFailing(bool failing) { servicesFailing.store(failing); }

void SetFlushDenormalsToZero() { _mm_setcsr(_mm_getcsr() | 0x8040u | 0x0800u); }

}  // namespace platform
