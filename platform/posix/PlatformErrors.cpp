#include "platform/PlatformErrors.h"

#include <errno.h>
#include <string.h>

namespace platform {

// strerror_r comes in two forms: the XSI one returns 0 and fills the buffer, the GNU one returns
// the text, which may be a constant of its own.
[[maybe_unused]] static const char* ChosenText(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
[[maybe_unused]] static const char* ChosenText(const char* result, const char*) { return result; }

std::size_t LastErrorText(char* text, std::size_t capacity) {
  const int code = errno;
  // Unknown codes get a made-up "Unknown error N" from strerror_r; only the description table
  // says whether the system knows the code.
  if (code == 0 || capacity == 0 || strerrordesc_np(code) == nullptr) return 0;
  const char* message = ChosenText(strerror_r(code, text, capacity), text);
  if (message == nullptr) return 0;
  if (message != text) {
    strncpy(text, message, capacity - 1);
    text[capacity - 1] = 0;
  }
  return strlen(text);
}

}  // namespace platform
