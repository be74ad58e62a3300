/*
 * Checks YSizeStream, a window that lets a limited number of bytes through to a substream given by
 * pointer. Init sets the substream and the limit; the window counts from 0 wherever the substream
 * stands, and reads and writes move both positions. The fixture's memory stream stands at 100, so
 * window position n matches memory position 100 + n. Reads past the limit come back short, while
 * writes past it raise.
 */
#include "storage/streams/YSizeStream.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "support/ExpectException.h"
#include "support/TestStreams.h"

namespace {

// A memory stream of 200 counting bytes standing at 100.
class SizeStreamFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 200; ++i) {
      // Each byte equals its own position, so a value read tells where it came from.
      const char byte = static_cast<char>(i);
      memory.Write(&byte, 1);
    }
    memory.Seek(100, 0);
  }

  YMemoryStream memory;
};

TEST_F(SizeStreamFixture, ReadsStopAtTheWindowsEnd) {
  YSizeStream window;
  window.Init(&memory, 10);
  char buffer[50];
  EXPECT_EQ(window.Read(buffer, 4), 4);
  EXPECT_EQ(buffer[0], 100);
  EXPECT_FALSE(window.IsEnd());
  EXPECT_EQ(window.Read(buffer, 50), 6);
  EXPECT_EQ(buffer[5], 109);
  EXPECT_EQ(memory.GetPosition(), 110);
  EXPECT_TRUE(window.IsEnd());
  EXPECT_EQ(window.GetPosition(), 10);
  EXPECT_EQ(window.GetSize(), 10);
  EXPECT_EQ(window.Read(buffer, 50), 0);
  EXPECT_EQ(memory.GetPosition(), 110);
}

TEST_F(SizeStreamFixture, AShortSubstreamEndsTheWindowEarly) {
  ReadOnlyStream source("abc", 2);
  YSizeStream window;
  window.Init(&source, 10);
  char buffer[10];
  EXPECT_EQ(window.Read(buffer, 10), 2);
  EXPECT_EQ(window.Read(buffer, 10), 1);
  EXPECT_EQ(window.Read(buffer, 10), 0);
  EXPECT_EQ(window.GetPosition(), 3);
  // The end is judged by the count, 3 of 10, not by the substream having run dry.
  EXPECT_FALSE(window.IsEnd());
}

TEST_F(SizeStreamFixture, WritesWhatFitsThenRaises) {
  YSizeStream window;
  window.Init(&memory, 10);
  window.Write("ab", 2);
  // Only 8 of the 12 bytes fit behind ab; these are written before the exception, so the failed
  // write still moves both streams to the limit.
  ExpectYException([&] { window.Write("0123456789AB", 12); },
                   "The stream cannot be written, because its size is out of range.", kErrorStreamData);
  EXPECT_EQ(window.GetPosition(), 10);
  EXPECT_EQ(memory.GetPosition(), 110);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.GetData()) + 100, 10), "ab01234567");
  EXPECT_EQ(memory.GetData()[110], 110);  // the byte behind the window is untouched
  ExpectYException([&] { window.Write("x", 1); }, "The stream cannot be written, because its size is out of range.",
                   kErrorStreamData);
  window.Write("", 0);
}

TEST_F(SizeStreamFixture, SeeksOnlyToWhereItStands) {
  YSizeStream window;
  window.Init(&memory, 10);
  char buffer[4];
  window.Read(buffer, 4);
  EXPECT_EQ(window.Seek(4, 0), 4);
  EXPECT_EQ(window.Seek(4, 1), 4);
  EXPECT_EQ(window.Seek(4, 2), 4);
  // The origin makes no difference: offset 4 passes with 0, 1 and 2 because the window stands at
  // 4, and even 0 from the current position is refused.
  for (const auto& [offset, origin] : {std::pair{0, 1}, {0, 0}, {5, 0}, {-4, 2}}) {
    ExpectYException([&] { window.Seek(offset, origin); }, "Seeking operation is forbidden for the size-stream.",
                     kErrorStreamData);
  }
  EXPECT_EQ(memory.GetPosition(), 104);
}

TEST_F(SizeStreamFixture, AnswersForItsSubstream) {
  YSizeStream window;
  EXPECT_FALSE(window.IsOpen());
  // A negative limit counts as 0, so the window is at its end from the start.
  window.Init(&memory, -5);
  EXPECT_TRUE(window.IsOpen());
  EXPECT_EQ(window.GetSize(), 0);
  EXPECT_TRUE(window.IsEnd());
  EXPECT_EQ(window.GetSubstream(), &memory);
  window.Flush();
  ExpectYException([&] { window.Truncate(); }, "Service \"truncate stream\" is not implemented.",
                   kErrorNotImplemented);
  // The generic line reader works through the window's Read.
  window.Init(&memory, 3);
  // The limit is a count, not a place: rewinding the memory stream after Init puts the three-byte
  // window over ab and its LF, leaving cd outside.
  memory.Seek(0, 0);
  memory.Write("ab\ncd", 5);
  memory.Seek(0, 0);
  char line[16];
  EXPECT_EQ(window.ReadLine(line, sizeof line), 0);
  EXPECT_STREQ(line, "ab");
  EXPECT_EQ(window.ReadLine(line, sizeof line), 2);
}

}  // namespace
