#pragma once

#include <cstdint>

#include "gui/drawing/fonts/YTextSource.h"

class YFont;
class YFontFace;

// The characters of one font that a layout reads in one loop: the source's run where it gives
// one, else the one character the source hands out. A run's source moves past the characters
// only when the cursor is consumed, as far as they were read.
struct YTextRunCursor {
  void Start(YTextSource& source);
  void Consume(YTextSource& source, std::int32_t count) {
    if (peeked && count > 0) source.SkipCharacters(count);
    peeked = false;
    run.count = next = 0;
  }
  // Consumes what was read so far.
  void ConsumeRead(YTextSource& source) { Consume(source, next); }
  bool HasNext() const { return next < run.count; }
  std::int32_t GetCount() const { return run.count; }
  char16_t operator[](std::int32_t index) const { return peeked ? run[index] : single; }

  YTextSource::Run run;
  bool peeked = false;
  char16_t single = 0;
  std::int32_t next = 0;
  YFont* font = nullptr;
  YFontFace* face = nullptr;
};
