/*
 * Pins what the UTF-8 codec accepts, drops and writes. Decoding is lenient towards broken input,
 * while IsValidUTF8 judges the same kind of bytes strictly. Encoding has two forms: the default
 * one turns U+10FE01 to U+10FEFF into single raw bytes, and the strict one writes ordinary
 * sequences for them. Rows are compared as hex or printable text so that a failure shows the exact
 * bytes or units, and a random round trip covers the code points between the listed cases.
 */
#include "foundation/text/YUTF8Codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/streams/YWriteBuffer.h"
#include "support/Bytes.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace utf8_codec_test {

namespace {

const YTextCodec& codec = YUTF8Codec::Get();

// Overlong input is computed without a range check: C1 81 gives (1 << 6) | 1 = 0x41, the letter A.
TEST(UTF8Codec, DecodeRows) {
  const struct {
    std::string bytes;
    // A bare pointer carries no length, so no row here can expect a zero unit; the exact decoding
    // test uses std::u16string for that.
    const char16_t* text;
  } rows[] = {
      {"a\xC3\xA9"
       "b",
       u"a\u00E9b"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"\xC3x", u"\u0001"},                  // the breaking byte goes with the broken sequence
      {"\xEF\xBB\xBFhi", u"hi"},             // byte-order mark dropped
      {"a\xEF\xBB\xBF" "b", u"ab"},          // anywhere
      {"\x80z\xBF", u"z"},                   // stray continuation bytes skipped
      {"\xF8\xFF!", u"!"},                   // so are bytes that start nothing
      {"\xC1\x81", u"A"},                    // overlong forms accepted
      {"ab\xE2\x82", u"ab"},                 // a sequence cut off by the end is dropped
      {std::string("ab\0cd", 5), u"ab"},     // a zero byte ends the text
      {std::string("\xC3\0x", 3), u"\u0001x"},  // inside a sequence it only breaks it
      {"", u""},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Printable(codec.Decode(BufferOf(row.bytes))), Printable(Units(row.text))) << Hex(row.bytes);
  }
}

// A surrogate without its partner produces no bytes, and a unit that breaks a pair is lost with
// it, as the A after D800 shows. DBFF DE41 combines to 0x10000 + (0x3FF << 10) + 0x241 = 0x10FE41,
// whose low byte 0x41 is all that is written.
TEST(UTF8Codec, EncodeRows) {
  const struct {
    const char16_t* text;
    std::string bytes;
  } rows[] = {
      {u"\xD83D\xDE00"
       u"A",
       "\xF0\x9F\x98\x80"
       "A"},
      {u"\xDBFF\xDE41", "\x41"},  // U+10FE41 is written as the single byte 0x41
      {u"\xDBFF\xDE01\xDBFF\xDEFF", "\x01\xFF"},
      {u"\xDBFF\xDE00", "\xF4\x8F\xB8\x80"},  // U+10FE00 itself is not in the range
      {u"\xDC00", ""},
      {u"\xD800"
       u"A",
       ""},
      {u"x\xD800", "x"},
      {u"\xD800\xD800\xDC00", ""},
      {u"\u00E9\u07FF\u0800\uFFFF", "\xC3\xA9\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
  };
  for (const auto& row : rows) {
    const YString text = Units(row.text);
    EXPECT_EQ(Hex(StringOf(codec.Encode(text, false))), Hex(row.bytes)) << Printable(text);
    // Passing true adds one zero byte, even where the text itself yields none.
    EXPECT_EQ(Hex(StringOf(ConvertToUTF8(text, true))), Hex(row.bytes + '\0')) << Printable(text);
  }
  // Borrowed 8-bit text: each byte is its own code point.
  EXPECT_EQ(StringOf(ConvertToUTF8("caf\xE9", false)), "caf\xC3\xA9");
  // Without the terminator an empty text gives an empty buffer.
  EXPECT_EQ(ConvertToUTF8("", false).GetSize(), 0);
}

TEST(UTF8Codec, TheStrictCodecWritesEveryCodePointAsItsOwnSequence) {
  const YTextCodec& strict = YUTF8Codec::GetStrict();
  const struct {
    const char16_t* text;
    std::string bytes;
  } rows[] = {
      {u"\xDBFF\xDE3C", "\xF4\x8F\xB8\xBC"},  // U+10FE3C, which the file-name form writes as '<'
      {u"\xDBFF\xDEE9", "\xF4\x8F\xBB\xA9"},
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {u"a\xD800", "a"},
  };
  for (const auto& row : rows) {
    const YString text = Units(row.text);
    EXPECT_EQ(Hex(StringOf(strict.Encode(text, false))), Hex(row.bytes)) << Printable(text);
    RecordingStream target;
    {
      // Flush is not called: the bytes are expected in the target once this scope has ended, so
      // the comparison must stay outside it.
      YWriteBuffer out(target);
      strict.Write(out, text);
    }
    EXPECT_EQ(Hex(target.bytes), Hex(row.bytes)) << Printable(text);
  }
  // Decoding needs no strict variant of the text: the four-byte sequence comes back as the same
  // surrogate pair.
  EXPECT_EQ(Printable(strict.Decode(BufferOf("\xF4\x8F\xB8\xBC"))), Printable(Units(u"\xDBFF\xDE3C")));
}

TEST(UTF8Codec, EncodingAndDecodingRoundTripsEveryValidText) {
  // A fixed seed makes a failing text come back on the next run with the same standard library.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::uint32_t> plane(0, 3);
  for (int round = 0; round < 300; ++round) {
    std::u16string units;
    const int length = static_cast<int>(random() % 40);
    // Pairs are added whole, so a text may end one unit over the length but never with half a
    // pair.
    while (static_cast<int>(units.size()) < length) {
      std::uint32_t codePoint;
      switch (plane(random)) {
        // Starts at 1 because a zero byte would end the decoded text early.
        case 0: codePoint = 1 + random() % 0x7F; break;
        // Covers 0x80 to 0xD7FF, stopping just below the surrogates, which could not round-trip
        // alone.
        case 1: codePoint = 0x80 + random() % (0xD800 - 0x80); break;
        case 2: codePoint = 0xE000 + random() % 0x2000; break;
        default: codePoint = 0x10000 + random() % 0x100000; break;
      }
      // U+FEFF is dropped by the decoder, U+10FE01..U+10FEFF stand for single bytes.
      if (codePoint == 0xFEFF || (codePoint > 0x10FE00 && codePoint <= 0x10FEFF)) continue;
      if (codePoint >= 0x10000) {
        // For U+1F600 the offset is 0xF600: its upper bits 0x3D give D83D and its lower ten bits
        // 0x200 give DE00.
        units += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
      } else {
        units += static_cast<char16_t>(codePoint);
      }
    }
    const YString text = YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size()));
    EXPECT_EQ(Printable(codec.Decode(codec.Encode(text, false))), Printable(text));
  }
}

// With true as the last argument, zero bytes and byte-order marks become units of the text, where
// Decode ends at the first and drops the second. Broken sequences are treated alike by both.
TEST(UTF8Codec, ExactDecodingKeepsZerosAndByteOrderMarks) {
  const struct {
    std::string bytes;
    std::u16string text;
  } rows[] = {
      {std::string("ab\0cd", 5), std::u16string(u"ab\0cd", 5)},
      {std::string("\0", 1), std::u16string(1, u'\0')},
      {"a\xEF\xBB\xBF" "b", u"a\uFEFFb"},
      {"\xC3\xA9\xE2\x82", u"\u00E9"},  // broken and cut-off sequences as in Decode
      {"", u""},
  };
  for (const auto& row : rows) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(row.bytes.data());
    // The length is passed on because some expected texts contain zeros.
    const YString text = YString::FromUnits(row.text.data(), static_cast<std::int32_t>(row.text.size()));
    EXPECT_EQ(Printable(DecodeUTF8(data, static_cast<std::int64_t>(row.bytes.size()), true)), Printable(text))
        << Hex(row.bytes);
  }
}

// The rows sit on both sides of each limit: ED 9F BF is U+D7FF and valid, ED A0 80 would be U+D800
// and is not. C1 81, which Decode reads as A, is refused here, so a text that decodes is not
// necessarily valid.
TEST(UTF8Codec, ValidityIsStrict) {
  const struct {
    std::string bytes;
    bool valid;
  } rows[] = {
      {"plain ASCII", true},
      {"caf\xC3\xA9", true},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},        // U+10FFFF
      {"\xED\x9F\xBF", true},             // U+D7FF
      {"caf\xE9", false},                  // Latin-1
      {"\xC1\x81", false},                 // overlong
      {"\xE0\x9F\xBF", false},            // overlong
      {"\xF0\x8F\xBF\xBF", false},        // overlong
      {"\xED\xA0\x80", false},            // a surrogate
      {"\xF4\x90\x80\x80", false},        // above U+10FFFF
      {"\xE2\x82", false},                 // cut off
      {"\xE2\x82x", false},                // broken
      {"\x80", false},                     // stray continuation
      {"\xF8\x88\x80\x80\x80", false},
  };
  for (const auto& row : rows) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(row.bytes.data());
    EXPECT_EQ(IsValidUTF8(data, static_cast<std::int64_t>(row.bytes.size())), row.valid) << Hex(row.bytes);
  }
}

TEST(UTF8Codec, NameAndNoHeader) {
  EXPECT_EQ(Printable(codec.GetName()), "utf8");
}

}  // namespace

}  // namespace utf8_codec_test
