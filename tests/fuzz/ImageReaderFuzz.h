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
  if (count == 0) return;
  // A plane is one block: its first and last elements read under the sanitizer show it whole. A
  // loop over every pixel would outlast the fuzzer's timeout on the largest image a header of a few
  // bytes may declare (a TGA of an unread depth is that size of white).
  std::uint32_t sum = 0;
  if (bitmap.IsPaletted()) {
    const YPaletteBlock* block = bitmap.GetPaletteBlock();
    sum = block->palette[block->indexes[0]] + block->palette[block->indexes[count - 1]];
  } else {
    sum = bitmap.GetPixels()[0] + bitmap.GetPixels()[count - 1];
  }
  volatile std::uint32_t sink = sum;
  (void)sink;
}
