/*
 * Checks the text form of binary data in both directions: base64 with '-' in place of '/',
 * optionally led by '$', and pairs of hexadecimal digits, which are only decoded. Encode and
 * Decode wrap the two functions with test streams, and the tests compare exact texts, bytes, and
 * the reads and writes made on the streams.
 */
#include "storage/values/BinaryText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace {

YString Encode(const std::string& bytes, bool withDollar = true) {
  ReadOnlyStream source(bytes);
  return EncodeBinaryText(source, false, withDollar);
}

// Every decode made through here also checks that the returned count equals the bytes that reached
// the sink.
std::string Decode(const YString& text, bool dollarMode) {
  RecordingStream sink;
  const std::int32_t count = DecodeBinaryText(sink, text, dollarMode);
  EXPECT_EQ(count, static_cast<std::int32_t>(sink.bytes.size())) << Printable(text);
  return sink.bytes;
}

TEST(BinaryText, EncodesBase64WithDashForSlash) {
  // Bytes FB FF BF split into the 6-bit values 62, 63, 62, 63, which gives "+-+-". Texts with zero
  // bytes need an explicit length, as a plain literal would end at the first zero.
  const std::pair<std::string, YString> rows[] = {
      {std::string("\0\0\x3F", 3), "$AAA-"},
      {std::string("\0", 1), "$AA=="},
      {"\xFF\xFF", "$--8="},
      {"\xFB\xFF\xBF", "$+-+-"},
      {"ABC", "$QUJD"},
      {"", "$"},
  };
  for (const auto& [bytes, text] : rows) EXPECT_EQ(Encode(bytes), text) << Hex(bytes);
  EXPECT_EQ(Encode("AB", false), YString("QUI="));
  EXPECT_EQ(Encode("", false), YString(""));
}

TEST(BinaryText, ReadsPiecesOf192BytesAndPadsEveryShortPiece) {
  const std::string bytes = RandomBytes(500, 3);
  ReadOnlyStream whole(bytes);
  const YString text = EncodeBinaryText(whole, false, false);
  // 500 bytes arrive as 192, 192 and 116. Since 192 is a multiple of 3, full pieces need no
  // padding; 116 leaves two bytes over, so a single '=' ends the text.
  EXPECT_EQ(whole.Reads(), 3);
  EXPECT_EQ(text.GetLength(), (500 + 2) / 3 * 4);
  for (std::int32_t i = 0; i < text.GetLength() - 2; ++i) ASSERT_NE(text[i], u'=') << i;
  // A stream that hands out fewer bytes than asked gets padding after each such piece.
  ReadOnlyStream pieces("ABCD", 2);
  EXPECT_EQ(EncodeBinaryText(pieces, false, false), YString("QUI=Q0Q="));
}

TEST(BinaryText, RewindStartsFromTheBeginning) {
  YMemoryStream stream;
  stream.Write("ABCDEF", 6);
  stream.Seek(3, 0);
  // Without rewinding, encoding starts at the stream's position, so only "DEF" is taken.
  EXPECT_EQ(EncodeBinaryText(stream, false, true), YString("$REVG"));
  EXPECT_EQ(EncodeBinaryText(stream, true, true), YString("$QUJDREVG"));
}

struct DecodeRow {
  const char* name;
  YString text;
  // When true, a leading '$' selects base64 and its absence hexadecimal; when false, the whole
  // text is base64.
  bool dollarMode;
  std::string bytes;
};

TEST(BinaryText, Decodes) {
  // Leftover values count at '=' or at the end of the text: two give one byte, three give two,
  // while one holds just 6 bits and gives none. An invalid unit ends decoding and drops them
  // instead. U+0141 has the low byte of 'A', so narrowing units before the lookup would wrongly
  // accept it.
  const DecodeRow rows[] = {
      {"hexadecimal pairs", "0aFF", true, "\x0A\xFF"},
      {"a trailing odd digit is ignored", "0aF", true, "\x0A"},
      {"dollar base64", "$QUJD", true, "ABC"},
      {"stops at CR", "$QUJD\r\n", true, "ABC"},
      {"skips LF", "$QUJD\n", true, "ABC"},
      {"skips LF inside a group", "QU\nJD", false, "ABC"},
      {"two pending values", "$QUI=", true, "AB"},
      {"one byte", "$QQ==", true, "A"},
      {"end of text completes a group", "$QUI", true, "AB"},
      {"a single pending value gives nothing", "$QUJDQ", true, "ABC"},
      {"'=' ends the text", "$QUJD=QUJD", true, "ABC"},
      {"an invalid unit drops the unfinished group", "$QUJDQU$", true, "ABC"},
      {"'/' is not in the alphabet", "QUJD//8=", false, "ABC"},
      {"a blank is invalid", "QUJD QUJD", false, "ABC"},
      {"the alphabet's last two values", "$+-+-", true, "\xFB\xFF\xBF"},
      {"empty", "", true, ""},
      {"only a dollar", "$", true, ""},
      {"plain mode reads a dollar as invalid", "$QUJD", false, ""},
      {"units from 256 up are invalid, not their low byte", Units(u"QUJD\u0141QUJD"), false, "ABC"},
      {"wide text", Units(u"$QUJD"), true, "ABC"},
      {"8-bit units from 128 up are invalid", "QUJD\xC1QUJD", false, "ABC"},
  };
  for (const DecodeRow& row : rows) EXPECT_EQ(Hex(Decode(row.text, row.dollarMode)), Hex(row.bytes)) << row.name;
}

TEST(BinaryText, WritesBase64WithOneWriteAndHexByteByByte) {
  RecordingStream base64;
  DecodeBinaryText(base64, "$QUJDREVG", true);
  EXPECT_EQ(base64.writes, (std::vector<std::int64_t>{6}));
  RecordingStream hex;
  DecodeBinaryText(hex, "0a0b0c", true);
  EXPECT_EQ(hex.writes, (std::vector<std::int64_t>{1, 1, 1}));
}

TEST(BinaryText, HexadecimalDigitsOnly) {
  // U+0130 has the low byte of '0' and must still be refused. Unlike base64, where an invalid unit
  // quietly ends the text, hexadecimal raises.
  for (const YString& text : {YString("0g"), YString("g0"), YString("0 "), Units(u"\u0130\u0130")}) {
    ExpectYException([&] { Decode(text, true); }, "Invalid character to be converted to a number.");
  }
}

TEST(BinaryText, RoundTripsEveryLength) {
  // Steps of one up to length 8 cover every remainder modulo 3; the growing steps after that run
  // past two full pieces of 192 bytes.
  for (std::size_t length = 0; length <= 600; length += 1 + length / 8) {
    const std::string bytes = RandomBytes(length, static_cast<std::uint32_t>(length));
    EXPECT_EQ(Decode(Encode(bytes), true), bytes) << length;
    EXPECT_EQ(Decode(Encode(bytes, false), false), bytes) << length;
  }
}

}  // namespace
