#pragma once

#include <cstddef>

namespace platform {

// The system's text for the calling thread's last error (errno, read first, so call this right
// after the failing call), copied into `text` and terminated. Returns its length in bytes, or 0
// when there is no error or the system has no text for its code. The text is in the encoding of
// the process's locale; it has no line break at the end.
std::size_t LastErrorText(char* text, std::size_t capacity);

}  // namespace platform
