// Alpha masks come from skins and resource files: any bytes, read as a compressed or a plain
// "MASK" stream, must load into a mask whose coverage is all readable, or raise a YException and
// leave the mask it replaced untouched.
#include <cstdint>
#include <cstring>

#include "FuzzCheck.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/YAlphaMask.h"

namespace {

void Load(const std::uint8_t* data, std::size_t size, bool compressed) {
  YAlphaMask mask;
  mask.SetSize(YSize{3, 2});
  mask.Fill(0xA5);
  try {
    mask.LoadFromMemory(data, static_cast<std::int64_t>(size), compressed);
  } catch (const YException&) {
    FuzzCheck(mask.GetWidth() == 3 && mask.GetHeight() == 2);
    for (int i = 0; i < 6; ++i) FuzzCheck(mask.GetCoverage()[i] == 0xA5);
    return;
  }
  const std::int64_t count = std::int64_t{mask.GetWidth()} * mask.GetHeight();
  FuzzCheck((count == 0) == (mask.GetCoverage() == nullptr));
  FuzzCheck(mask.GetClipRect() == (YRect{0, 0, mask.GetWidth() - 1, mask.GetHeight() - 1}));
  std::uint32_t sum = 0;
  for (std::int64_t i = 0; i < count; ++i) sum += mask.GetCoverage()[i];
  // The loaded mask is usable: coloured and resized without reading outside it.
  mask.GetColoredBitmap(0x80FFFFFF | sum);
  if (count > 0 && count <= 4096) mask.Resize(YSize{mask.GetWidth() / 2 + 1, mask.GetHeight() + 1}, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Load(data, size, false);
  Load(data, size, true);
  return 0;
}
