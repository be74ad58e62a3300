// Formats come from stored data (value formats in definitions and skins): any bytes, with any
// arguments, must give a text or the one format error, never a touch outside the slots.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"

namespace {

void Run(const YString& format, const std::uint8_t* kinds, std::size_t kindCount) {
  try {
    YFormatter formatter = StartFormat(format);
    for (std::size_t i = 0; i < kindCount; ++i) {
      switch (kinds[i] & 3) {
        case 0: formatter.ArgString(YString("arg")); break;
        case 1: formatter.ArgInt(static_cast<std::int64_t>(0 - (static_cast<std::uint64_t>(kinds[i]) << 56))); break;
        case 2: formatter.ArgUInt(~0ull >> (kinds[i] & 63)); break;
        default: formatter.ArgDouble(kinds[i] * 1e300); break;
      }
    }
  } catch (const YException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first bytes choose up to 40 argument kinds; the rest is the format.
  const std::size_t kindCount = size > 0 ? data[0] % 41 : 0;
  const std::size_t skip = size > 0 ? 1 + (kindCount < size - 1 ? kindCount : size - 1) : 0;
  const std::string format(reinterpret_cast<const char*>(data) + skip, size - skip);
  const std::uint8_t* kinds = data + (size > 0 ? 1 : 0);
  const std::size_t available = skip > 0 ? skip - 1 : 0;
  // Both the borrowed 8-bit form and UTF-16 units.
  Run(YString::Literal(format.c_str()), kinds, available);
  Run(YString::FromLatin1(format.c_str()), kinds, available);
  return 0;
}
