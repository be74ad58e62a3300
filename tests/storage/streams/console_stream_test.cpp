#include "storage/streams/YConsoleStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConsoleStream, WritesBytesAndTextToStandardOutputWithLineFeedsOnly) {
  YConsoleStream console;
  testing::internal::CaptureStdout();
  console.Write("raw\r\n", 5);
  console.WriteLine("caf\xE9");
  console.WriteLine(YString::FromUnits(u"\u20AC", 1));
  console.WriteString("end");
  console.Flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "raw\r\ncaf\xC3\xA9\n\xE2\x82\xAC\nend");
  EXPECT_TRUE(console.IsOpen());
}

}  // namespace
