/*
 * Exercises the free functions that copy one stream to another and turn a stream's bytes into
 * lines, text or hex digits. They read from the current position and advance it, so a second call
 * sees only what the first one left, unless the last argument of ReadStreamText or ReadStreamHex
 * asks for a rewind. Results replace what the passed string held before.
 */
#include "foundation/streams/StreamHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace {

// Rewinds after writing, since the write leaves the position at the end and a read would find
// nothing.
void Fill(YMemoryStream& stream, const std::string& bytes) {
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.Seek(0, 0);
}

TEST(StreamHelpers, CopyStreamMovesBlocksOfAtMost64KiB) {
  ReadOnlyStream source(std::string(100000, 'c'));
  RecordingStream target;
  EXPECT_EQ(CopyStream(source, target, 70000), 70000);
  EXPECT_EQ(target.writes, (std::vector<std::int64_t>{65536, 4464}));
  // A short block ends the copy; an empty one is not written.
  RecordingStream rest;
  EXPECT_EQ(CopyStream(source, rest, 1 << 20), 30000);
  EXPECT_EQ(rest.writes, (std::vector<std::int64_t>{30000}));
  EXPECT_EQ(CopyStream(source, rest, 1 << 20), 0);
  EXPECT_EQ(rest.writes.size(), 1u);
  EXPECT_EQ(CopyStream(source, rest, 0), 0);
}

TEST(StreamHelpers, CopyStreamCopiesEveryByteOnEitherSideOfTheShortCopy) {
  const std::string bytes = RandomBytes(70000, 11);
  for (const std::int64_t count : {1, 2047, 2048, 2049, 65536, 65537, 70000}) {
    ReadOnlyStream source(bytes);
    RecordingStream target;
    EXPECT_EQ(CopyStream(source, target, count), count);
    EXPECT_TRUE(target.bytes == bytes.substr(0, static_cast<std::size_t>(count))) << count;
  }
}

TEST(StreamHelpers, CopyStreamStopsAfterAShortReadEvenWithDataLeft) {
  ReadOnlyStream source(std::string(1000, 'c'), 100);
  RecordingStream target;
  // The source hands over 100 bytes although 1000 were asked for and are there. The returned count
  // tells the caller that the copy is incomplete.
  EXPECT_EQ(CopyStream(source, target, 1000), 100);
}

// A line ends at its line feed or at the end of the data, however many pieces it is read in. After
// 255 characters the line feed is swallowed with the line and must not come out as an empty one,
// while a lone line feed is one empty line.
TEST(StreamHelpers, ReadTextLineJoinsPiecesOfAnyLength) {
  const std::string longLine(600, 'L');
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // then false
  } rows[] = {
      {"empty", "", {}},
      {"single LF", "\n", {""}},
      {"crlf lines", "ab\r\ncd", {"ab", "cd"}},
      {"long line", longLine + "\nx", {longLine, "x"}},
      {"exactly 255", std::string(255, 'e') + "\n", {std::string(255, 'e')}},
      {"latin-1 bytes", "caf\xE9\n", {"caf\xE9"}},
  };
  for (const auto& row : rows) {
    // Each row runs on the memory stream and on a source that can only read forward; both must
    // give the same lines.
    for (bool generic : {false, true}) {
      YMemoryStream memory;
      Fill(memory, row.bytes);
      ReadOnlyStream forward(row.bytes);
      YStream& stream = generic ? static_cast<YStream&>(forward) : memory;
      // The old text must go: each line replaces it, and the call that returns false empties it.
      YString line("stale");
      for (const std::string& expected : row.lines) {
        EXPECT_TRUE(ReadTextLine(stream, line)) << row.name;
        EXPECT_EQ(Printable(line), Printable(YString::FromLatin1(expected.c_str()))) << row.name;
      }
      EXPECT_FALSE(ReadTextLine(stream, line)) << row.name;
      EXPECT_TRUE(line.IsEmpty()) << row.name;
    }
  }
}

TEST(StreamHelpers, ReadTextLineRequiredRaisesAtTheEnd) {
  YMemoryStream stream;
  Fill(stream, "only\n");
  EXPECT_EQ(Printable(ReadTextLineRequired(stream)), "only");
  ExpectYException([&] { ReadTextLineRequired(stream); }, "Could not load a line from stream.", kErrorStreamData);
}

TEST(StreamHelpers, ReadStreamTextTurnsZerosIntoLineFeedsAndDropsControls) {
  YMemoryStream stream;
  // The length is given because of the zero byte. Of the 8 bytes 5 characters remain: a, a line
  // feed for the zero byte, the real line feed, b and the tab; the carriage return, 0x01 and 0x1F
  // drop out.
  Fill(stream, std::string("a\0\r\nb\x01\t\x1F", 8));
  YString text("old");
  EXPECT_EQ(Printable(ReadStreamText(stream, text, false)), "a\\u000A\\u000Ab\\u0009");
  // Without rewinding only the rest is read; with it, everything again.
  stream.Seek(4, 0);
  EXPECT_EQ(Printable(ReadStreamText(stream, text, false)), "b\\u0009");
  EXPECT_EQ(ReadStreamText(stream, text, true).GetLength(), 5);
  YMemoryStream large;
  Fill(large, std::string(1000, 'z'));
  EXPECT_EQ(ReadStreamText(large, text, false).GetLength(), 1000);
}

TEST(StreamHelpers, ReadStreamHexGivesUpperCaseDigitPairs) {
  YMemoryStream stream;
  Fill(stream, std::string("\x00\xAB", 2));
  YString text;
  EXPECT_EQ(Printable(ReadStreamHex(stream, text, false)), "00AB");
  // The first call left the stream at its end, so without a rewind the text comes back empty.
  EXPECT_EQ(Printable(ReadStreamHex(stream, text, false)), "");
  EXPECT_EQ(Printable(ReadStreamHex(stream, text, true)), "00AB");
  YMemoryStream large;
  Fill(large, std::string(300, '\x5C'));
  ReadStreamHex(large, text, false);
  EXPECT_EQ(text.GetLength(), 600);
  EXPECT_EQ(text[598], u'5');
  EXPECT_EQ(text[599], u'C');
}

}  // namespace
