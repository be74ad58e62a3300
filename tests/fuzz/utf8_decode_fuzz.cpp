// Malformed UTF-8 must never fail or read out of bounds, in whole-buffer decoding and in line
// reading across refills; and text that the decoder gives must encode and decode back to itself
// when it is well-formed UTF-16.
#include <cstdint>
#include <cstdlib>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/text/YTextReader.h"
#include "foundation/text/YUTF8Codec.h"

namespace {

// Units the encoder deliberately does not give back unchanged.
bool RoundTrips(const YString& text) {
  for (std::int32_t i = 0; i < text.GetLength(); ++i) {
    const char16_t unit = text[i];
    if (unit == 0) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const char16_t low = text[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return false;
      if (unit == 0xDBFF && low >= 0xDE01 && low <= 0xDEFF) return false;  // U+10FE01..U+10FEFF
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YBuffer bytes;
  bytes.Attach(data, static_cast<std::int64_t>(size));
  const YTextCodec& codec = YUTF8Codec::Get();
  const YString text = codec.Decode(bytes);
  if (text.GetLength() > static_cast<std::int64_t>(size)) std::abort();
  if (RoundTrips(text) && !(codec.Decode(codec.Encode(text, false)) == text)) std::abort();

  YMemoryStream stream;
  stream.Attach(data, static_cast<std::int64_t>(size));
  YTextReader reader(stream, codec, 7);
  YString line;
  std::int64_t units = 0;
  while (reader.ReadLine(line)) units += line.GetLength();
  if (units > static_cast<std::int64_t>(size)) std::abort();
  return 0;
}
