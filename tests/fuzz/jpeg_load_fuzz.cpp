// JPEG files come from skins and style resources, and inside YIMG images.
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzImageReader(data, size, [](YBitmap& bitmap, YStream& stream) { bitmap.LoadJPEG(stream); });
  return 0;
}
