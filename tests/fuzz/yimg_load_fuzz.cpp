// YIMG images come from skin folders as well as from the library's own data; the header alone
// (what the repository reads first) must be as safe as the whole image.
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzImageReader(data, size, [](YBitmap& bitmap, YStream& stream) { bitmap.LoadYIMG(stream); });
  FuzzImageReader(data, size, [](YBitmap& bitmap, YStream& stream) {
    bitmap.ReadYIMGSize(stream);
    // What a sized bitmap without pixels turns into before anyone sees it.
    bitmap.Clear();
  });
  return 0;
}
