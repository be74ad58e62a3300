#pragma once

#include <cstdint>

// Restart points of a compiled-in YIMG block of deflated pixels (type 0): its compressor made one
// (YZLIBStream::FullFlush) before every `rows` rows, so that each band of that many rows (the last
// one shorter) inflates on its own. offsets[i] is where band i's deflate data begins in the block.
struct YIMGBands {
  std::int32_t rows = 0;
  std::int32_t count = 0;
  const std::uint32_t* offsets = nullptr;
};
