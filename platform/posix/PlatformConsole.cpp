#include "platform/PlatformConsole.h"

#include <climits>
#include <cstdio>

namespace platform {

void ConsoleWrite(const void* data, std::int64_t length) {
  if (length > 0) std::fwrite(data, 1, static_cast<std::size_t>(length), stdout);
}

std::int64_t ConsoleRead(void* buffer, std::int64_t length) {
  if (length <= 0) return 0;
  return static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<std::size_t>(length), stdin));
}

bool ConsoleReadLine(char* buffer, std::int64_t size) {
  if (size <= 0) return false;
  // fgets counts in int; a longer buffer simply takes a line of at most INT_MAX - 1 bytes.
  const int capacity = size > INT_MAX ? INT_MAX : static_cast<int>(size);
  if (std::fgets(buffer, capacity, stdin) == nullptr) {
    buffer[0] = 0;
    return false;
  }
  return true;
}

void ConsoleFlush() { std::fflush(stdout); }

}  // namespace platform
