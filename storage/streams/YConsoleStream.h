#pragma once

#include <cstdint>

#include "foundation/streams/YStream.h"

// The process's standard input and standard output as one stream; the module owns one. The two
// handles belong to the runtime library and are never closed here.
class YConsoleStream : public YStream {
 public:
  YConsoleStream() = default;
  YConsoleStream(const YConsoleStream&) = delete;
  YConsoleStream& operator=(const YConsoleStream&) = delete;

  void Write(const void* data, std::int64_t length) override;
  // Characters from standard input until length of them or the end of input.
  std::int64_t Read(void* buffer, std::int64_t length) override;
  // One line of standard input without its CR and LF: 0, or 2 when nothing could be read.
  std::int32_t ReadLine(char* buffer, std::int64_t size) override;
  // The text as UTF-8, 8-bit texts widened character by character, as the terminal reads it.
  void WriteString(const YString& text) override;
  // As WriteString, then LF only: terminals end lines that way.
  void WriteLine(const YString& text) override;
  void Flush() override;
};
