/*
 * Pins the byte form of the UTF-16 codec: little-endian pairs, the FF FE mark it writes and
 * insists on, and the moment its writer empties a small buffer. Decode and Encode work on whole
 * buffers, while the header and Write tests use streams that record the bytes or hand out fixed
 * ones.
 */
#include "foundation/text/YUTF16Codec.h"

#include <gtest/gtest.h>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/streams/YWriteBuffer.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace utf16_codec_test {

namespace {

const YTextCodec& codec = YUTF16Codec::Get();

TEST(UTF16Codec, UnitsAreLittleEndianPairs) {
  // The explicit length keeps the embedded zero byte, and AC 20 read low byte first gives 0x20AC.
  EXPECT_EQ(Printable(codec.Decode(BufferOf(std::string("a\0\xAC\x20", 4)))), "a\\u20AC");
  EXPECT_EQ(Printable(codec.Decode(BufferOf(std::string("a\0\0\0b\0", 6)))), "a");  // a zero unit ends
  EXPECT_EQ(Printable(codec.Decode(BufferOf(std::string("a\0b", 3)))), "a");        // an odd byte is ignored
  // Passing true appends a zero unit, the last 00 00.
  EXPECT_EQ(Hex(StringOf(codec.Encode(Units(u"a\u20AC"), true))), "61 00 AC 20 00 00");
  EXPECT_EQ(Hex(StringOf(codec.Encode("\xE9", false))), "E9 00");
  EXPECT_EQ(Printable(codec.GetName()), "utf16");
}

TEST(UTF16Codec, HeaderIsTheLittleEndianByteOrderMark) {
  RecordingStream target;
  codec.WriteHeader(target);
  EXPECT_EQ(Hex(target.bytes), "FF FE");
  ReadOnlyStream good("\xFF\xFEx");
  codec.ReadHeader(good);
  // Just the mark is consumed, so the x stays for the text.
  EXPECT_EQ(good.Consumed(), 2);
  ReadOnlyStream swapped("\xFE\xFF");
  ExpectYException([&] { codec.ReadHeader(swapped); }, "Invalid UTF8 header.", kErrorGeneral);
  ReadOnlyStream shortMark("\xFF");
  ExpectYException([&] { codec.ReadHeader(shortMark); }, "Could not read the required data from stream.",
                   kErrorStreamData);
}

TEST(UTF16Codec, WriteEmptiesTheBufferWhenTwoBytesOrLessAreFree) {
  RecordingStream target;
  YWriteBuffer out(target, 8);
  codec.Write(out, "abcd");
  // Three units fill six bytes; the fourth finds only two free and empties the buffer first.
  EXPECT_EQ(target.writes, (std::vector<std::int64_t>{6}));
  // The fourth unit is still in the buffer until this flush.
  out.Flush();
  EXPECT_EQ(Hex(target.bytes), "61 00 62 00 63 00 64 00");
}

}  // namespace

}  // namespace utf16_codec_test
