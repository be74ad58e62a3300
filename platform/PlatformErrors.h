#pragma once

#include <cstddef>

namespace platform {

// The runtime library's message for its current error number (errno), zero-terminated and cut to
// fit the buffer. Safe to call from any thread.
void LastRuntimeErrorText(char* buffer, std::size_t size);

}  // namespace platform
