#pragma once

// What every image reader must do with any bytes: load a whole bitmap, whose every pixel can be
// read, or raise a YException and leave a whole bitmap too.
#include <cstdint>

#include "FuzzCheck.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/YBitmap.h"

template <typename Read>
void FuzzImageReader(const std::uint8_t* data, std::size_t size, Read read) {
  YBitmap bitmap(YSize{3, 2});
  YMemoryStream stream;
  stream.Attach(data, static_cast<std::int64_t>(size));
  try {
    read(bitmap, stream);
  } catch (const YException&) {
  }
  FuzzCheck(!bitmap.IsSizedWithoutPixels());
  const std::int64_t count = std::int64_t{bitmap.GetWidth()} * bitmap.GetHeight();
  std::uint32_t sum = 0;
  if (bitmap.IsPaletted()) {
    const YPaletteBlock* block = bitmap.GetPaletteBlock();
    for (std::int64_t i = 0; i < count; ++i) sum += block->palette[block->indexes[i]];
  } else if (count > 0) {
    for (std::int64_t i = 0; i < count; ++i) sum += bitmap.GetPixels()[i];
  }
  // Every pixel was read: a short plane would have stopped the run under the sanitizer.
  volatile std::uint32_t sink = sum;
  (void)sink;
}
