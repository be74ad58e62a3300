/*
 * Checks the codec that maps each byte to the code point of the same value, bytes above 7F
 * included. Encode and Write agree up to U+00FF and may differ beyond it. ConvertToEightBit is
 * checked for returning a buffer that owns its bytes.
 */
#include "foundation/text/YASCIICodec.h"

#include <gtest/gtest.h>

#include "foundation/streams/YWriteBuffer.h"
#include "support/Bytes.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace {

const YTextCodec& codec = YASCIICodec::Get();

TEST(ASCIICodec, BytesAreTheirOwnCodePoints) {
  EXPECT_EQ(Printable(codec.Decode(BufferOf("caf\xE9"))), "caf\\u00E9");
  // The length is given so that the zero byte gets into the buffer; decoding ends there and drops
  // the "b".
  EXPECT_EQ(Printable(codec.Decode(BufferOf(std::string("a\0b", 3)))), "a");
  EXPECT_EQ(Printable(codec.Decode(BufferOf(""))), "");
  EXPECT_EQ(Printable(codec.GetName()), "ascii");
}

TEST(ASCIICodec, EncodeFoldsToTheBaseLetterWhileWriteKeepsTheLowByte) {
  // U+0151 encodes to its base letter "o" but is written as 51, the low byte of 0151. U+20AC has
  // no base letter, so both ways give AC.
  const struct {
    const char16_t* text;
    std::string encoded;
    std::string written;
  } rows[] = {
      {u"\u0151", "o", "\x51"},
      {u"\u20AC", "\xAC", "\xAC"},
      {u"\u00E9x", "\xE9x", "\xE9x"},
  };
  for (const auto& row : rows) {
    const YString text = Units(row.text);
    EXPECT_EQ(Hex(StringOf(codec.Encode(text, false))), Hex(row.encoded)) << Printable(text);
    RecordingStream target;
    {
      // The inner block destroys the buffer before target is read, and by then it has passed its
      // bytes on.
      YWriteBuffer out(target);
      codec.Write(out, text);
    }
    EXPECT_EQ(Hex(target.bytes), Hex(row.written)) << Printable(text);
  }
}

TEST(ASCIICodec, ConvertToEightBitAlwaysOwnsItsBytes) {
  const YBuffer borrowed = ConvertToEightBit("name", true);
  EXPECT_FALSE(borrowed.IsExternal());
  // The true argument adds a closing zero, so four letters give five bytes.
  EXPECT_EQ(StringOf(borrowed), std::string("name\0", 5));
  const YBuffer wide = ConvertToEightBit(Units(u"\u00C9t\u00E9"), false);
  EXPECT_FALSE(wide.IsExternal());
  EXPECT_EQ(StringOf(wide), "\xC9t\xE9");
  EXPECT_EQ(ConvertToEightBit("", false).GetSize(), 0);
}

}  // namespace
