/*
 * Checks two input helpers on plain values, without a window: turning a dropped list of file URIs
 * into local paths, and telling a double click from two single presses. The parser is a function
 * of its text alone, while the detector carries the previous press from call to call, so the order
 * of presses matters.
 */
#include <string>
#include <vector>

#include "platform/windows/DoubleClickDetector.h"
#include "platform/windows/DroppedFiles.h"

namespace {

using platform::DoubleClickDetector;
using platform::ParseDroppedFiles;
using Paths = std::vector<std::string>;

TEST(DroppedFiles, LocalFileURIsInOrderPercentDecodedWhole) {
  struct Case {
    const char* name;
    std::string list;
    Paths expected;
  };
  const std::string longName(5000, 'x');
  const Case cases[] = {
      {"three in order", "file:///tmp/b.wav\r\nfile:///tmp/a.wav\r\nfile:///tmp/c.wav\r\n",
       {"/tmp/b.wav", "/tmp/a.wav", "/tmp/c.wav"}},
      {"percent-decoded, either case", "file:///tmp/caf%C3%A9%20%2fx.wav\n", {"/tmp/caf\xC3\xA9 /x.wav"}},
      {"localhost and no authority", "file://localhost/a\nfile:/b\n", {"/a", "/b"}},
      {"a path of 5000 bytes is not cut", "file:///" + longName, {"/" + longName}},
      {"other schemes, hosts and comments left out",
       "# a comment\nhttp://example.com/x.wav\nfile://elsewhere.example/y.wav\nsmb://server/z\nfile:///kept\n",
       {"/kept"}},
      {"a decoded zero or a broken escape", "file:///a%00b\nfile:///c%zz%4\n", {"/c%zz%4"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDroppedFiles(c.list), c.expected) << c.name;
}

TEST(DoubleClickDetector, SecondPressCloseInTimeAndPlaceOfTheSameButtonAndWindow) {
  struct Case {
    const char* name;
    std::int32_t button;
    platform::NativeWindowId window;
    std::int32_t x, y;
    std::uint32_t time;
    bool expected;
  };
  const Case cases[] = {
      {"pair", 0, 1, 14, 6, 1500, true},
      {"501 ms later", 0, 1, 10, 10, 1501, false},
      {"5 pixels away", 0, 1, 15, 10, 1200, false},
      {"other button", 1, 1, 10, 10, 1200, false},
      {"other window", 0, 2, 10, 10, 1200, false},
  };
  for (const Case& c : cases) {
    // A fresh detector for each case, so that no earlier pair affects it.
    DoubleClickDetector detector;
    EXPECT_FALSE(detector.OnPress(0, 1, 10, 10, 1000));
    EXPECT_EQ(detector.OnPress(c.button, c.window, c.x, c.y, c.time), c.expected) << c.name;
  }
  // The press after a double click starts anew; the server's clock may wrap between the two.
  DoubleClickDetector detector;
  EXPECT_FALSE(detector.OnPress(0, 1, 0, 0, 0xFFFFFF00u));
  // Unsigned subtraction carries over the wrap: 0x10 - 0xFFFFFF00 is 0x110, or 272 ms.
  EXPECT_TRUE(detector.OnPress(0, 1, 0, 0, 0x10));
  EXPECT_FALSE(detector.OnPress(0, 1, 0, 0, 0x20));
  EXPECT_TRUE(detector.OnPress(0, 1, 0, 0, 0x30));
}

}  // namespace
