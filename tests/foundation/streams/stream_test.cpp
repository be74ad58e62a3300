/*
 * Checks what YStream supplies by itself when a subclass implements only part of the interface. A
 * service without an implementation raises and names itself, while others are built on the few
 * that exist: zeros, strings and lines go through Write, ReadLine and a forward Seek go through
 * Read. ReadOnlyStream offers the reading side and counts what was consumed, RecordingStream keeps
 * the length of each write, and PositionedStream adds a position and a size.
 */
#include "foundation/streams/YStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace {

TEST(StreamServices, MissingServicesRaiseCodeOneNamingTheService) {
  ReadOnlyStream stream("abc");
  const struct {
    const char* message;
    std::function<void()> call;
  } rows[] = {
      {"Service \"return substream\" is not implemented.", [&] { stream.GetSubstream(); }},
      {"Service \"write to stream\" is not implemented.", [&] { stream.Write("x", 1); }},
      {"Service \"write to stream\" is not implemented.", [&] { stream.WriteZeros(3); }},
      {"Service \"write to stream\" is not implemented.", [&] { stream.WriteLine("x"); }},
      {"Service \"get stream position\" is not implemented.", [&] { stream.GetPosition(); }},
      {"Service \"flush stream\" is not implemented.", [&] { stream.Flush(); }},
      {"Service \"end of stream test\" is not implemented.", [&] { stream.IsEnd(); }},
      {"Service \"truncate stream\" is not implemented.", [&] { stream.Truncate(); }},
      {"Service \"stream size detection\" is not implemented.", [&] { stream.GetSize(); }},
      {"Service \"backward seek in a stream\" is not implemented.", [&] { stream.Seek(-1, 1); }},
  };
  // WriteZeros and WriteLine are built on Write, so they raise under its name, not under one of
  // their own.
  for (const auto& row : rows) ExpectYException(row.call, row.message, kErrorNotImplemented);
  EXPECT_TRUE(stream.IsOpen());
  char byte;
  RecordingStream sink;
  ExpectYException([&] { sink.Read(&byte, 1); }, "Service \"read from stream\" is not implemented.",
                   kErrorNotImplemented);
}

TEST(StreamServices, WritesZerosInPiecesOfAtMostOneKibibyte) {
  const std::pair<std::int64_t, std::vector<std::int64_t>> rows[] = {
      {0, {}}, {-5, {}}, {1, {1}}, {1024, {1024}}, {2500, {1024, 1024, 452}}};
  for (const auto& [count, pieces] : rows) {
    RecordingStream sink;
    sink.WriteZeros(count);
    EXPECT_EQ(sink.writes, pieces) << count;
    // The clamp to 0 keeps -5 from turning into a huge unsigned length.
    EXPECT_EQ(sink.bytes, std::string(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), '\0')) << count;
  }
}

TEST(StreamServices, WriteStringKeepsBorrowedBytesAndEncodesUnitsAsUtf8) {
  RecordingStream sink;
  sink.WriteString("caf\xE9");
  sink.WriteLine(Units(u"caf\u00E9"));
  sink.WriteLine("");
  EXPECT_EQ(sink.bytes,
            "caf\xE9"
            "caf\xC3\xA9\r\n\r\n");
  // Text and line break are separate writes: 4 borrowed bytes, then 5 bytes of UTF-8 and 2 for the
  // break, then a write of no bytes and another 2 for the empty line.
  EXPECT_EQ(sink.writes, (std::vector<std::int64_t>{4, 5, 2, 0, 2}));
}

struct LineRow {
  const char* name;
  std::string bytes;
  std::int64_t size;
  std::vector<std::pair<std::string, std::int32_t>> lines;  // {text, result} per call
};

// googletest finds this by argument type and prints the name of a failing row instead of its raw
// bytes.
void PrintTo(const LineRow& row, std::ostream* out) { *out << row.name; }

class GenericReadLine : public testing::TestWithParam<LineRow> {};

// Unlike the memory stream's ReadLine, the generic one ends a line at a zero byte, so "ab\0cd"
// gives two lines. Carriage returns are dropped wherever they stand; a lone one at the end leaves
// nothing to return and gives 2, the result for the end of the data.
TEST_P(GenericReadLine, ReadsByteByByte) {
  const LineRow& row = GetParam();
  ReadOnlyStream stream(row.bytes);
  for (const auto& [text, result] : row.lines) {
    std::string buffer(static_cast<std::size_t>(row.size), '#');
    EXPECT_EQ(stream.ReadLine(buffer.data(), row.size), result) << text;
    EXPECT_EQ(std::string(buffer.c_str()), text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GenericReadLine,
    testing::Values(LineRow{"crlf", "ab\r\ncd", 256, {{"ab", 0}, {"cd", 0}, {"", 2}}},
                    LineRow{"zero byte ends a line", std::string("ab\0cd", 5), 256, {{"ab", 0}, {"cd", 0}}},
                    LineRow{"cr anywhere", "a\rb\r", 256, {{"ab", 0}, {"", 2}}},
                    LineRow{"full buffer", "abcdef\n", 3, {{"ab", 1}, {"cd", 1}, {"ef", 1}, {"", 0}, {"", 2}}},
                    LineRow{"exact fit", "ab\n", 3, {{"ab", 1}, {"", 0}}},
                    LineRow{"lone cr at the end", "\r", 256, {{"", 2}}},
                    LineRow{"empty lines", "\n\n", 256, {{"", 0}, {"", 0}, {"", 2}}}),
    [](const auto& info) {
      // googletest accepts only letters, digits and underscores here, so "full buffer" becomes
      // full_buffer. The cast is needed because isalnum is undefined for negative char values.
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(StreamServices, GenericReadLineNeverWritesIntoAnEmptyBuffer) {
  ReadOnlyStream stream("abc");
  EXPECT_EQ(stream.ReadLine(nullptr, 0), 0);
  EXPECT_EQ(stream.Consumed(), 0);
  char buffer[4];
  ExpectYException([&] { stream.ReadLine(buffer, -1); }, "Trying to read a string of negative size.", kErrorGeneral);
}

TEST(StreamServices, GenericSeekOnlyMovesForwardByReading) {
  ReadOnlyStream stream(std::string(3000, 'x'));
  // A seek relative to the position is a read that discards: 1024 and 476 bytes make the 1500.
  stream.Seek(1500, 1);
  EXPECT_EQ(stream.Consumed(), 1500);
  EXPECT_EQ(stream.Reads(), 2);  // pieces of at most 1024 bytes
  stream.Seek(10000, 1);         // stops quietly at the end
  EXPECT_EQ(stream.Consumed(), 3000);
  ExpectYException([&] { stream.Seek(0, 3); }, "Invalid seek origin.", kErrorInvalidArgument);
  // Origins 0 and 2 need the position, which this stream cannot tell.
  ExpectYException([&] { stream.Seek(5, 0); }, "Service \"get stream position\" is not implemented.",
                   kErrorNotImplemented);
}

// A stream that can tell its position but only reads forward.
class PositionedStream : public ReadOnlyStream {
 public:
  using ReadOnlyStream::ReadOnlyStream;
  std::int64_t GetPosition() override { return Consumed(); }
  // A fixed size, matching the 100 bytes the test below supplies; a seek from the end counts from
  // it.
  std::int64_t GetSize() override { return 100; }
};

TEST(StreamServices, GenericSeekFromStartOrEndRaisesWhenItWouldGoBack) {
  PositionedStream stream(std::string(100, 'x'));
  stream.Seek(40, 0);
  EXPECT_EQ(stream.Consumed(), 40);
  ExpectYException([&] { stream.Seek(10, 0); }, "Service \"backward seek in a stream\" is not implemented.",
                   kErrorNotImplemented);
  // The target is 100 - 50 = 50, ahead of the 40 bytes consumed, so this goes forward.
  stream.Seek(-50, 2);
  EXPECT_EQ(stream.Consumed(), 50);
  // INT64_MIN minus the position 50 would overflow; wrapped around, it would look like a long way
  // forward.
  ExpectYException([&] { stream.Seek(INT64_MIN, 0); }, "Service \"backward seek in a stream\" is not implemented.",
                   kErrorNotImplemented);
  // 100 + INT64_MAX overflows as well and has to count as far ahead, so the stream is read to its
  // end.
  stream.Seek(INT64_MAX, 2);
  EXPECT_EQ(stream.Consumed(), 100);
}

TEST(StreamServices, ReadErrorsCarryTheDataCode) {
  ExpectYException([] { ThrowReadError(); }, "Could not read the required data from stream.", kErrorStreamData);
  ExpectYException([] { ThrowNoMoreData(); }, "No more data in source stream.", kErrorStreamData);
}

}  // namespace
