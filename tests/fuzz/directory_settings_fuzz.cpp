// A ".dirsettings" file is whatever lies in a folder the user walks into (an unpacked sample pack
// among them): reading it must never fail, and gives a known font or none and any 8-bit order.
#include <cstddef>
#include <cstdint>

#include "files/selector/DirectorySettings.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > std::size_t(kMaxDirectorySettingsBytes)) return 0;
  YDirectorySettings settings;
  ParseDirectorySettings(data, std::int64_t(size), settings);
  FuzzCheck(settings.fontIndex >= -1 && settings.fontIndex <= 7);
  return 0;
}
