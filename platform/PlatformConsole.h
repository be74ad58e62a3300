#pragma once

#include <cstdint>

namespace platform {

// The process's standard input and output through the runtime library's buffered streams, which
// are never closed here.

void ConsoleWrite(const void* data, std::int64_t length);
// Bytes from standard input until length of them or the end of input; returns their count.
std::int64_t ConsoleRead(void* buffer, std::int64_t length);
// One line, its terminator included when it fitted, at most size - 1 bytes and terminated; false
// when nothing was read.
bool ConsoleReadLine(char* buffer, std::int64_t size);
void ConsoleFlush();

}  // namespace platform
