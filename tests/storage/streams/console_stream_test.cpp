/*
 * Runs YConsoleStream against the process's real standard handles: output is collected by gtest's
 * stdout capture, input comes from a file that freopen puts behind stdin. Writers are flushed
 * before the capture is read, since text still held back would be missing from it.
 */
#include "storage/streams/YConsoleStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TemporaryFolder.h"

namespace {

TEST(ConsoleStream, WritesBytesAndTextToStandardOutputWithLineFeedsOnly) {
  YConsoleStream console;
  testing::internal::CaptureStdout();
  console.Write("raw\r\n", 5);
  // The narrow byte E9 and the unit 20AC both come out as UTF-8, and WriteLine ends in a bare LF.
  console.WriteLine("caf\xE9");
  console.WriteLine(YString::FromUnits(u"\u20AC", 1));
  console.WriteString("end");
  console.Flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "raw\r\ncaf\xC3\xA9\n\xE2\x82\xAC\nend");
  EXPECT_TRUE(console.IsOpen());
}

TEST(ConsoleStream, LeavesTheStandardHandlesOpenWhenDestroyed) {
  testing::internal::CaptureStdout();
  {
    YConsoleStream first;
    first.WriteString("first ");
    first.Flush();
  }
  YConsoleStream second;
  second.WriteString("second");
  second.Flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "first second");
}

TEST(ConsoleStream, ReadsLinesOfStandardInputWithoutTheirTerminators) {
  TemporaryFolder folder;
  folder.Write("input.txt", "ab\r\ncdef\nlast");
  ASSERT_NE(std::freopen(folder.Native("input.txt").c_str(), "rb", stdin), nullptr);
  YConsoleStream console;
  char line[16];
  EXPECT_EQ(console.ReadLine(line, sizeof line), 0);
  EXPECT_STREQ(line, "ab");
  // A buffer of 3 takes two bytes; the rest of the line follows in the next call.
  EXPECT_EQ(console.ReadLine(line, 3), 0);
  EXPECT_STREQ(line, "cd");
  EXPECT_EQ(console.ReadLine(line, sizeof line), 0);
  EXPECT_STREQ(line, "ef");
  EXPECT_EQ(console.ReadLine(line, sizeof line), 0);
  EXPECT_STREQ(line, "last");
  // At the end of input the result is 2 and the buffer becomes an empty string.
  EXPECT_EQ(console.ReadLine(line, sizeof line), 2);
  EXPECT_STREQ(line, "");
  // Points stdin away from the temporary file for whatever runs later in the process.
  std::freopen("/dev/null", "rb", stdin);
}

}  // namespace
