// TGA is the last try for any image file, so any file may reach it.
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzImageReader(data, size, [](YBitmap& bitmap, YStream& stream) { bitmap.LoadTGA(stream); });
  return 0;
}
