#include "foundation/streams/YWriteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace {

TEST(WriteBuffer, SmallRecordsEmptyTheBufferWhenNoMoreThanTheirSizeIsFree) {
  RecordingStream target;
  {
    YWriteBuffer out(target, 8);
    for (char c : std::string("abcdefghij")) out.PutByte(static_cast<std::uint8_t>(c));
    // Seven bytes fill the buffer up to its last free byte; the eighth empties it first.
    EXPECT_EQ(target.writes, (std::vector<std::int64_t>{7}));
    EXPECT_EQ(out.GetUsed(), 3);
    out.PutRecord("1234", 4);
    EXPECT_EQ(out.GetUsed(), 7);
    out.PutRecord("56", 2);
    EXPECT_EQ(target.writes, (std::vector<std::int64_t>{7, 7}));
    // Larger than the whole buffer: the held bytes go first, then the record directly.
    out.PutRecord("a record too long", 17);
    EXPECT_EQ(target.writes, (std::vector<std::int64_t>{7, 7, 2, 17}));
    out.PutByte('!');
  }
  // The destructor writes what is left.
  EXPECT_EQ(target.writes, (std::vector<std::int64_t>{7, 7, 2, 17, 1}));
  EXPECT_EQ(target.bytes, "abcdefghij123456a record too long!");
}

// The room in place is what a record of that size takes without a flush; what is claimed of it
// follows the held bytes, and what is written there unclaimed is not sent.
TEST(WriteBuffer, RoomInPlaceIsARecordsRoomAndOnlyItsClaimedBytesAreSent) {
  RecordingStream target;
  YWriteBuffer out(target, 8);
  out.PutBlock("abc", 3);
  EXPECT_EQ(out.RoomFor(5), nullptr);
  std::uint8_t* room = out.RoomFor(4);
  ASSERT_NE(room, nullptr);
  std::memcpy(room, "defg", 4);
  out.Claim(2);
  EXPECT_EQ(out.GetUsed(), 5);
  EXPECT_TRUE(target.writes.empty());
  out.PutByte('!');
  out.Flush();
  EXPECT_EQ(target.bytes, "abcde!");
}

// Every size of block that goes in without a flush, around the short copies' word sizes, keeps
// its bytes and leaves those beside it alone.
TEST(WriteBuffer, BlocksOfEverySizeKeepTheirBytes) {
  const std::string source = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (std::int32_t count = 1; count <= 33; ++count) {
    RecordingStream target;
    YWriteBuffer out(target, 64);
    out.PutByte('<');
    out.PutBlock(source.data() + 1, count);
    out.PutByte('>');
    out.Flush();
    EXPECT_EQ(target.bytes, "<" + source.substr(1, static_cast<std::size_t>(count)) + ">") << count;
  }
}

TEST(WriteBuffer, BlocksThatDoNotFitGoDirectlyToTheTarget) {
  // A buffer of 16 holding 10 bytes: 5 more stay in it, 6 more go out behind the 10.
  for (const auto& [extra, writes] :
       {std::pair{5, std::vector<std::int64_t>{}}, std::pair{6, std::vector<std::int64_t>{10, 6}}}) {
    RecordingStream target;
    YWriteBuffer out(target, 16);
    out.PutBlock("0123456789", 10);
    out.PutBlock("abcdef", extra);
    EXPECT_EQ(target.writes, writes) << extra;
    out.Flush();
    EXPECT_EQ(target.bytes, std::string("0123456789abcdef", 10 + extra));
  }
}

TEST(WriteBuffer, WriteStringBytesWritesUtf8OrBorrowedBytes) {
  const struct {
    YString text;
    bool terminate;
    std::string bytes;
  } rows[] = {
      {Units(u"\u00E9"), true, std::string("\xC3\xA9\0", 3)},
      {"ab", false, "ab"},
      {"ab", true, std::string("ab\0", 3)},
      {"caf\xE9", false, "caf\xE9"},
      {"", true, std::string("\0", 1)},
      {Units(u"x\u20AC"), false, "x\xE2\x82\xAC"},
  };
  for (const auto& row : rows) {
    RecordingStream target;
    YWriteBuffer out(target);
    WriteStringBytes(row.text, out, row.terminate);
    out.Flush();
    EXPECT_EQ(target.bytes, row.bytes) << Printable(row.text);
  }
}

}  // namespace
