#include "platform/PlatformErrors.h"

#include <errno.h>
#include <string.h>

namespace platform {

void LastRuntimeErrorText(char* buffer, std::size_t size) {
  if (size == 0) return;
  const int error = errno;
  // The GNU strerror_r may return a static text instead of filling the buffer.
  const char* text = strerror_r(error, buffer, size);
  if (text != buffer) {
    strncpy(buffer, text, size - 1);
    buffer[size - 1] = 0;
  }
}

}  // namespace platform
