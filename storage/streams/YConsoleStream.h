#pragma once

#include <cstdint>

#include "storage/files/YFileStream.h"

// The process's standard input and standard output as one file stream; the module owns one. The
// two handles belong to the runtime library and are never closed here; every operation not
// overridden is the file stream's over them.
class YConsoleStream : public YFileStream {
 public:
  YConsoleStream();

  // One line of standard input without its CR and LF: 0, or 2 when nothing could be read.
  std::int32_t ReadLine(char* buffer, std::int64_t size) override;
  // The text as UTF-8, 8-bit texts widened character by character, as the terminal reads it.
  void WriteString(const YString& text) override;
  // As WriteString, then LF only: terminals end lines that way.
  void WriteLine(const YString& text) override;
};
