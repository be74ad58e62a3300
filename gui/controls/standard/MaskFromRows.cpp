#include "gui/controls/standard/MaskFromRows.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "gui/drawing/images/YAlphaMask.h"

// The mask memory format: "MASK", the width and height as 32-bit numbers, eight zero bytes, then
// one coverage byte per pixel, row by row.
std::shared_ptr<YAlphaMask> MaskFromRowList(const char* const* rows, std::size_t count, unsigned char partial) {
  const std::int32_t width = count > 0 ? std::int32_t(std::strlen(rows[0])) : 0;
  std::string data("MASK");
  const auto put32 = [&data](std::int32_t value) {
    for (std::int32_t shift = 0; shift < 32; shift += 8) data.push_back(char((value >> shift) & 0xFF));
  };
  put32(width);
  put32(std::int32_t(count));
  data.append(8, '\0');
  for (std::size_t row = 0; row < count; ++row)
    for (std::int32_t x = 0; x < width; ++x) {
      const char pixel = rows[row][x];
      data.push_back(char(pixel == '#' ? 255 : pixel == '+' ? partial : 0));
    }
  auto mask = std::make_shared<YAlphaMask>();
  mask->LoadFromMemory(data.data(), std::int64_t(data.size()), false);
  return mask;
}
