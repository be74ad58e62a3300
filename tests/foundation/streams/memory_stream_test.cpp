/*
 * Pins down how YMemoryStream stores, grows, reads and hands over its bytes. Reads, writes and
 * seeks share one position, which stays between 0 and the size, and a write that runs past the
 * size extends it. The storage is either owned, and then grows on demand, or attached, and then it
 * is read in place and refuses writes. TakeBuffer passes the storage on in either state and leaves
 * the stream empty.
 */
#include "foundation/streams/YMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/ExpectException.h"

namespace {

std::string Contents(YMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

TEST(MemoryStream, FirstWriteIsExactLaterOnesGrowToPowersOfTwo) {
  YMemoryStream stream;
  // A write of no bytes allocates nothing, so the write of 5 below still counts as the first one
  // and gets exactly 5.
  stream.Write("", 0);
  EXPECT_EQ(stream.GetData(), nullptr);
  EXPECT_EQ(stream.GetCapacity(), 0);
  // {seek target or -1, bytes written, capacity, size} after each step.
  const struct {
    std::int64_t seek;
    std::int64_t length;
    std::int64_t capacity;
    std::int64_t size;
  } rows[] = {{-1, 5, 5, 5}, {-1, 1, 8, 6}, {2, 10, 16, 12}, {-1, 4, 16, 16}, {-1, 1, 32, 17}, {0, 3, 32, 17}};
  // The steps build on one another. The second needs 6 bytes and gets 8; the third overwrites from
  // position 2 and ends at 12, which gives 16; the fourth fills those 16 exactly; the fifth needs
  // 17 and gets 32. The last rewrites the first 3 bytes, so neither size nor capacity moves.
  for (const auto& row : rows) {
    if (row.seek >= 0) stream.Seek(row.seek, 0);
    stream.Write(std::string(static_cast<std::size_t>(row.length), 'w').data(), row.length);
    EXPECT_EQ(stream.GetCapacity(), row.capacity) << row.length;
    EXPECT_EQ(stream.GetSize(), row.size) << row.length;
  }
  YMemoryStream small;
  small.Write("a", 1);
  small.Write("b", 1);  // a need below 3 is taken as it is
  EXPECT_EQ(small.GetCapacity(), 2);
  small.Write("c", 1);
  EXPECT_EQ(small.GetCapacity(), 4);
  EXPECT_EQ(Contents(small), "abc");
}

TEST(MemoryStream, SeekClampsToTheData) {
  YMemoryStream stream;
  stream.Write("0123456789", 10);
  const struct {
    std::int64_t offset;
    std::int32_t origin;
    std::int64_t position;
  } rows[] = {{-5, 0, 0}, {100, 0, 10}, {4, 0, 4},          {3, 1, 7},         {-20, 1, 0},
              {-3, 2, 7}, {5, 2, 10},   {INT64_MAX, 1, 10}, {INT64_MIN, 2, 0}, {INT64_MIN, 1, 0}};
  // Relative rows start where the row before them stopped: 4 + 3 = 7, then 7 - 20 stops at 0.
  // INT64_MAX from position 10 would overflow as a plain sum and still has to end at 10.
  for (const auto& row : rows) {
    EXPECT_EQ(stream.Seek(row.offset, row.origin), row.position) << row.offset << " from " << row.origin;
    EXPECT_EQ(stream.GetPosition(), row.position);
  }
  EXPECT_EQ(stream.GetSize(), 10);
  ExpectYException([&] { stream.Seek(0, 3); }, "Invalid seek origin.", kErrorInvalidArgument);
  EXPECT_EQ(stream.GetPosition(), 0);
}

TEST(MemoryStream, ReadsWhatIsLeftAndRaisesForNegativeSizes) {
  YMemoryStream stream;
  stream.Write("abcdef", 6);
  stream.Seek(2, 0);
  char buffer[8] = {};
  EXPECT_EQ(stream.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "cde");
  EXPECT_FALSE(stream.IsEnd());
  EXPECT_EQ(stream.Read(buffer, 8), 1);
  EXPECT_TRUE(stream.IsEnd());
  EXPECT_EQ(stream.Read(buffer, 8), 0);
  ExpectYException([&] { stream.Read(buffer, -1); }, "Trying to read a block of negative size.", kErrorGeneral);
  ExpectYException([&] { stream.Write(buffer, -1); }, "Trying to write a block of negative size.", kErrorGeneral);
  ExpectYException([&] { stream.ReadLine(buffer, -1); }, "Trying to read a string of negative size.", kErrorGeneral);
  EXPECT_EQ(Contents(stream), "abcdef");
  EXPECT_EQ(stream.GetPosition(), 6);
}

// ReadLine returns 0 for a line that ended at a line feed or at the end of the data, 1 when the
// buffer was full first, and 2 when nothing was left. A size of 3 holds two characters and the
// terminator, so "abcdef\n" comes in three pieces with result 1, and the line feed left over then
// reads as an empty line with result 0.
TEST(MemoryStream, ReadLineStoresZeroBytesAndSplitsAtTheBufferSize) {
  const struct {
    const char* name;
    std::string bytes;
    std::int64_t size;
    std::vector<std::tuple<std::string, std::int32_t, std::int64_t>> calls;  // {line, result, position}
  } rows[] = {
      {"crlf", "ab\r\ncd", 256, {{"ab", 0, 4}, {"cd", 0, 6}, {"", 2, 6}}},
      {"full buffer", "abcdef\n", 3, {{"ab", 1, 2}, {"cd", 1, 4}, {"ef", 1, 6}, {"", 0, 7}, {"", 2, 7}}},
      {"zero byte kept", std::string("a\0b\n", 4), 256, {{std::string("a\0b", 3), 0, 4}}},
      {"cr dropped", "a\r\rb", 256, {{"ab", 0, 4}}},
      {"exact fit at the end", "ab", 3, {{"ab", 1, 2}, {"", 2, 2}}},
  };
  for (const auto& row : rows) {
    YMemoryStream stream;
    stream.Write(row.bytes.data(), static_cast<std::int64_t>(row.bytes.size()));
    stream.Seek(0, 0);
    for (const auto& [line, result, position] : row.calls) {
      std::string buffer(static_cast<std::size_t>(row.size), '#');
      EXPECT_EQ(stream.ReadLine(buffer.data(), row.size), result) << row.name << ": " << line;
      // Compares by length, terminator included, because a line may contain zero bytes; the '#'
      // filling shows up where a terminator was not written.
      EXPECT_EQ(std::string(buffer.data(), line.size() + 1), line + '\0') << row.name;
      EXPECT_EQ(stream.GetPosition(), position) << row.name << ": " << line;
    }
  }
  YMemoryStream stream;
  stream.Write("ab", 2);
  stream.Seek(0, 0);
  EXPECT_EQ(stream.ReadLine(nullptr, 0), 0);
  EXPECT_EQ(stream.GetPosition(), 0);
}

TEST(MemoryStream, AttachedBytesAreReadInPlaceAndNeverWritten) {
  static const char kEmbedded[] = "line one\nline two";
  YMemoryStream stream;
  stream.Write("owned", 5);
  // The 1 taken off is the literal's own terminator, leaving 8 + 1 + 8 = 17 bytes. Attaching
  // replaces the owned bytes and goes back to position 0.
  stream.Attach(kEmbedded, sizeof kEmbedded - 1);
  EXPECT_TRUE(stream.IsExternal());
  EXPECT_EQ(stream.GetData(), reinterpret_cast<const std::uint8_t*>(kEmbedded));
  EXPECT_EQ(stream.GetSize(), 17);
  EXPECT_EQ(stream.GetPosition(), 0);
  char buffer[32];
  EXPECT_EQ(stream.ReadLine(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "line one");
  // Refused at position 9, just behind the first line, where a byte would be overwritten, and
  // again at the end, where the stream would have to grow.
  ExpectYException([&] { stream.Write("x", 1); }, "Attached memory cannot be written.", kErrorNotInitialized);
  stream.Seek(0, 2);
  ExpectYException([&] { stream.Write("x", 1); }, "Attached memory cannot be written.", kErrorNotInitialized);
  EXPECT_STREQ(kEmbedded, "line one\nline two");

  // Taking attached storage hands back the same bytes, still attached.
  YBuffer taken = stream.TakeBuffer();
  EXPECT_TRUE(taken.IsExternal());
  EXPECT_EQ(taken.GetData(), reinterpret_cast<const std::uint8_t*>(kEmbedded));
  EXPECT_EQ(taken.GetSize(), 17);
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_FALSE(stream.IsExternal());

  // A buffer keeps its bytes when a stream reads them.
  YBuffer owned;
  owned.SetSize(3);
  std::memcpy(owned.GetData(), "xyz", 3);
  stream.AttachBuffer(owned);
  EXPECT_EQ(stream.Read(buffer, 8), 3);
  stream.FreeBuffer();
  EXPECT_EQ(stream.GetCapacity(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(owned.GetData()), 3), "xyz");
}

TEST(MemoryStream, TakeBufferShrinksToTheValidBytesAndEmptiesTheStream) {
  YMemoryStream stream;
  stream.Write("abcde", 5);
  stream.Write("f", 1);
  ASSERT_EQ(stream.GetCapacity(), 8);
  YBuffer taken = stream.TakeBuffer();
  EXPECT_FALSE(taken.IsExternal());
  EXPECT_EQ(taken.GetSize(), 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(taken.GetData()), 6), "abcdef");
  EXPECT_EQ(stream.GetCapacity(), 0);
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_EQ(stream.GetPosition(), 0);
  // The emptied stream starts over, so its first write is exact again and gets 1 byte.
  stream.Write("g", 1);
  EXPECT_EQ(stream.GetCapacity(), 1);
  EXPECT_EQ(YMemoryStream().TakeBuffer().GetSize(), 0);
}

TEST(MemoryStream, ImpossibleGrowthRaisesAndKeepsTheData) {
  YMemoryStream stream;
  stream.Write("abc", 3);
  char byte = 'x';
  // 3 + INT64_MAX does not fit in 64 bits. The source is a single byte, so the raise has to come
  // before anything is copied.
  ExpectYException([&] { stream.Write(&byte, INT64_MAX); }, "Not enough memory to grow the memory stream.",
                   kErrorGeneral);
  EXPECT_EQ(Contents(stream), "abc");
  EXPECT_EQ(stream.GetPosition(), 3);
}

}  // namespace
