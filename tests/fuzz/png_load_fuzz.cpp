// PNG files come from skins, help pages and users' folders.
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzImageReader(data, size, [](YBitmap& bitmap, YStream& stream) { bitmap.LoadPNG(stream); });
  return 0;
}
