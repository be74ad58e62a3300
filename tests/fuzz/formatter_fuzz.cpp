// Formats come from stored data (value formats in definitions and skins), and so do the patterns
// the scanner reads numbers back with: any bytes, with any arguments or any input, must give a
// text or numbers, or the one format error, never a touch outside the slots.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/system/YException.h"
#include "foundation/text/YFormatScanner.h"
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

// The pattern read against an input; every reader is called more often than there are slots.
void Scan(const YString& pattern, const YString& input) {
  try {
    YFormatScanner scanner(pattern, input);
    for (std::int32_t i = 0; i <= YFormatScanner::kSlotCount; ++i) {
      std::int64_t wide = 0;
      std::int32_t plain = 0;
      std::int16_t medium = 0;
      std::int8_t small = 0;
      double precise = 0.0;
      float single = 0.0f;
      scanner.ReadInt64(wide).ReadInt(plain).ReadInt16(medium).ReadInt8(small).ReadDouble(precise).ReadFloat(single);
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
  // The same bytes as a pattern, read against its own text and against the argument bytes.
  const std::string input(reinterpret_cast<const char*>(kinds), available);
  Scan(YString::Literal(format.c_str()), YString::FromLatin1(format.c_str()));
  Scan(YString::FromLatin1(format.c_str()), YString::FromLatin1(input.c_str()));
  return 0;
}
