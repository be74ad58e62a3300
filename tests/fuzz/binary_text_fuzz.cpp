// Binary texts come from XML attributes, text files and the clipboard: any text, in 8-bit or
// UTF-16 form and in either mode, must decode or raise the one hex-digit error, never write more
// than its bound; and whatever it decodes to must encode and decode back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/values/BinaryText.h"

namespace {

void Check(const YString& text, bool dollarMode) {
  YMemoryStream decoded;
  std::int32_t count = 0;
  try {
    count = DecodeBinaryText(decoded, text, dollarMode);
  } catch (const YException&) {
    return;
  }
  if (count != decoded.GetSize() || count > (static_cast<std::int64_t>(text.GetLength()) + 3) / 4 * 3) std::abort();
  const YString encoded = EncodeBinaryText(decoded, true, true);
  YMemoryStream again;
  if (DecodeBinaryText(again, encoded, true) != count) std::abort();
  for (std::int32_t i = 0; i < count; ++i) {
    if (again.GetData()[i] != decoded.GetData()[i]) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // 8-bit text up to the first zero byte, and the bytes as little-endian UTF-16 units.
  const std::string narrow(reinterpret_cast<const char*>(data), size);
  const YString borrowed = YString::Literal(narrow.c_str());
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  const YString wide = YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size()));
  for (bool dollarMode : {false, true}) {
    Check(borrowed, dollarMode);
    Check(wide, dollarMode);
  }
  return 0;
}
