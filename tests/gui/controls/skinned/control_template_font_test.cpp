/*
 * Checks how font settings are read from control nodes, turned into a device font and painted,
 * together with the text parsers and string helpers beneath them. The reading tests build a small
 * node tree, run a reader on the control node and compare the resulting fields with literal
 * values. The font tests then go from scaled font requests to the exact call a recording drawer
 * receives. Tests that need real faces start the font engine first and let their fonts go out of
 * scope before stopping it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/text/YFormatter.h"
#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/YControlTemplateFont.h"
#include "gui/controls/base/YControl.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "tests/support/RecordingDrawer.h"

namespace {

// Takes one byte per character, so "\xe9" stands for a single accented letter, not part of a UTF-8
// sequence.
YString Wide(const std::string& text) { return YString::FromLatin1(text.c_str()); }

// Height shows the usual order: the node's 14 beats the template's 18. Disabled alpha runs the
// other way, the template's 100 beating the node's 200, and is also the return value. Colour text
// is RRGGBBAA, so FF0000FF becomes 0xFFFF0000 in ARGB. The template also shows that a comma works
// as decimal sign, a "px" suffix is ignored and layout names may be upper case.
TEST(ControlTemplateFont, ControlNodeWinsOverTemplateWhichWinsOverDefault) {
  ControlNode node;
  node.Double("fontheight", 14).Text("fonttemplate", "1").Int("disabledalpha", 200);
  node.Sibling("font1", {{"fontheight", "18"}, {"color", "FF0000FF"}, {"fontbold", "1"}, {"disabledalpha", "100"},
                         {"fontverticalshift", "-7px"}, {"fontspacebetweenchars", "1,5"}, {"fontlayout", "RIGHT"}});
  YControlTemplateFont font;
  font.italic = 1;  // reading rewrites every field
  EXPECT_EQ(font.ReadDefinition(*node), 100);
  EXPECT_EQ(font.height, 14.0);
  EXPECT_EQ(font.color, 0xFFFF0000u);
  EXPECT_EQ(font.bold, 1);
  EXPECT_EQ(font.italic, 0);
  EXPECT_EQ(font.verticalShift, -7);
  EXPECT_EQ(font.letterSpacing, 1.5);
  EXPECT_EQ(font.layout, YControlTemplateFont::kRight);
  EXPECT_EQ(font.disabledAlpha, 100);
  EXPECT_EQ(Narrow(font.family), "Roboto");
  EXPECT_EQ(font.width, 0.0);
  EXPECT_EQ(Narrow(font.spaceCharacters), " ");
}

// The node asks for template 7 but only font1 exists, so font1's height of 18 must not leak in and
// the default 20 stays. With no template to override it, the node's own disabled alpha of 200 is
// returned.
TEST(ControlTemplateFont, WithoutTemplateNodeTheControlAndDefaultsHold) {
  ControlNode node;
  node.Text("fonttemplate", "7").Int("disabledalpha", 200).Text("fontshift", "3;-2");
  node.Sibling("font1", {{"fontheight", "18"}});
  YControlTemplateFont font;
  EXPECT_EQ(font.ReadDefinition(*node), 200);
  EXPECT_EQ(font.height, 20.0);
  EXPECT_EQ(font.color, 0xFF000000u);
  EXPECT_EQ(font.shift.x, 3);
  EXPECT_EQ(font.shift.y, -2);
  EXPECT_EQ(font.layout, YControlTemplateFont::kCentred);
}

TEST(ControlTemplateFont, DisabledAlphaComesFromNodeThenParentThenThirty) {
  ControlNode own;
  own.Int("disabledalpha", 90).ParentInt("disabledalpha", 60);
  ControlNode inherited;
  inherited.ParentInt("disabledalpha", 60);
  ControlNode none;
  EXPECT_EQ(ReadDisabledAlpha(*own), 90);
  EXPECT_EQ(ReadDisabledAlpha(*inherited), 60);
  EXPECT_EQ(ReadDisabledAlpha(*none), 30);
}

// Out-of-range sizes are replaced by the default, not clamped: a height of 0.5, -4, NaN or 1e9
// gives 20, while 1000 is still accepted. Widths fall back to 0 in the same way. Layout names
// ignore case, and an empty or unknown name means centred, 9.
TEST(ControlTemplateFont, LayoutNamesAndOddFontSizes) {
  struct Row {
    const char* layout;
    double height;
    double width;
    std::uint8_t expectedLayout;
    double expectedHeight;
    double expectedWidth;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Row> rows = {
      {"left", 12, 8, 8, 12, 8},          {"Center", 1000, 0, 9, 1000, 0},   {"right", 0.5, 0.5, 10, 20, 0},
      {"", -4, -1, 9, 20, 0},             {"Justify", nan, nan, 9, 20, 0},   {"RIGHT", 1e9, 2000, 10, 20, 0},
  };
  for (const Row& row : rows) {
    ControlNode node;
    node.Text("fontlayout", row.layout).Double("fontheight", row.height).Double("fontwidth", row.width);
    YControlTemplateFont font;
    font.ReadDefinition(*node);
    EXPECT_EQ(font.layout, row.expectedLayout) << row.layout;
    EXPECT_EQ(font.height, row.expectedHeight) << row.height;
    EXPECT_EQ(font.width, row.expectedWidth) << row.width;
  }
}

// The caret breaks a line even with every option off, and "#" disappears along with one of the
// spaces around it. When spaces become line breaks, the unit survives although its removal is
// requested: "-6 dB" gives "-6", then "dB" on the next line. Upper-casing leaves accented letters
// alone.
TEST(ControlTemplateFont, TransformTextTable) {
  struct Row {
    const char* text;
    bool units, decimals, upper, spaceIsNewLine;
    const char* spaceChars;
    const char* expected;
  };
  const std::vector<Row> rows = {
      {"-6.0 dB", true, false, false, false, " ", "-6.0"},
      {"-6.0 dB", false, true, false, false, " ", "-6 dB"},
      {"-6.0 dB", true, true, false, false, " ", "-6"},
      {"12.5", false, true, false, false, " ", "12"},
      {"100.0%", false, true, false, false, " ", "100%"},
      {"+0.0%", false, true, false, false, " ", "+0%"},
      {"A^B", false, false, false, false, " ", "A\nB"},
      {"A B/C", false, false, false, true, " /", "A\nB\nC"},
      {"a # b", false, false, false, false, " ", "a b"},
      {"-6 dB", true, false, false, true, " ", "-6\ndB"},
      {"gain 3.5 dB", false, false, true, false, " ", "GAIN 3.5 DB"},
      {"\xe9t\xe9 x", false, false, true, false, " ", "\xe9T\xe9 X"},
  };
  for (const Row& row : rows) {
    YControlTemplateFont font;
    font.removeUnits = row.units;
    font.removeDecimals = row.decimals;
    font.upperCase = row.upper;
    font.spaceIsNewLine = row.spaceIsNewLine;
    font.spaceCharacters = Wide(row.spaceChars);
    EXPECT_EQ(Narrow(font.TransformText(Wide(row.text))), row.expected) << row.text;
  }
}

TEST(ControlTemplateFont, PrepareFontReassignsOnlyWhenTheScaleMoves) {
  YFont::StartFontEngine();
  {
    // The inner block ends the font's life while the engine is still running.
    YControlTemplateFont font;
    font.family = Wide("DejaVu Sans");
    font.letterSpacing = 1.5;
    font.verticalShift = 3;
    font.verticalSpace = 5;
    font.PrepareFont(1.0, 1.0);
    ASSERT_NE(font.font.GetFace(), nullptr);
    EXPECT_EQ(font.font.Height, 20.0);
    // Marks the request: an unchanged scale must not assign it again.
    font.font.Height = -1;
    // A scale change of 1e-11 counts as no change, so the -1 planted above must survive this call.
    font.PrepareFont(1.0, 1.0 + 1e-11);
    EXPECT_EQ(font.font.Height, -1);
    // Letter spacing is held in 64ths of a pixel: 1.5 * 64 = 96 here, and 1.5 * 1.5 * 64 = 144 at
    // the larger scale.
    EXPECT_EQ(font.font.LetterSpacing, 96);
    font.PrepareFont(1.5, 1.5);
    EXPECT_EQ(font.font.Height, 30.0);
    EXPECT_EQ(font.font.LetterSpacing, 144);
    EXPECT_EQ(font.font.BaselineShift, 4);  // 4.5 to even
    EXPECT_EQ(font.font.LineGap, 8);        // 7.5 to even
  }
  {
    // An unknown family must still end up with a usable face.
    YControlTemplateFont font;
    font.family = Wide("No Such Family Anywhere");
    font.PrepareFont(1.0, 1.0);
    EXPECT_NE(font.font.GetFace(), nullptr);
  }
  YFont::StopFontEngine();
}

TEST(ControlTemplateFont, ValueTextIsShiftedAndDimmedWhenDisabled) {
  YFont::StartFontEngine();
  {
    YControlTemplateFont font;
    font.family = Wide("DejaVu Sans");
    font.shift = {3, -2};
    font.color = 0x80102030u;
    font.disabledAlpha = 100;
    font.upperCase = true;
    RecordingDrawer drawer;
    // The last argument is the enabled state; the two calls differ in nothing else, so only the
    // colour may change between them.
    font.PaintValueText(drawer, Wide("db"), font.layout, {80, 20}, 1.5, 1.5, true);
    font.PaintValueText(drawer, Wide("db"), font.layout, {80, 20}, 1.5, 1.5, false);
    // Stops here if a call is missing, since the checks below index into the list.
    ASSERT_EQ(drawer.calls.size(), 2u);
    // round(4.5) = 4, round(-3) = -3; disabled alpha (0x80 + 1) * 100 >> 8 = 50.
    EXPECT_EQ(drawer.calls[0], "AlignedTextOut (4,-3,83,16) \"DB\" 9 0x80102030 1");
    EXPECT_EQ(drawer.calls[1], "AlignedTextOut (4,-3,83,16) \"DB\" 9 0x32102030 1");
  }
  YFont::StopFontEngine();
}

// Numbers are read up to the first character that doesn't fit; no digits gives 0, and values
// beyond 32 bits stick at the nearest limit instead of wrapping.
TEST(SkinnedAttributes, IntegersPairsAndListsFromText) {
  struct IntRow {
    const char* text;
    std::int32_t expected;
  };
  for (const IntRow& row : std::vector<IntRow>{{"42", 42},
                                               {"-17px", -17},
                                               {"", 0},
                                               {"x9", 0},
                                               {"-", 0},
                                               {"12345678901234567890", 2147483647},
                                               {"-12345678901234567890", -2147483647 - 1},
                                               {"2147483648", 2147483647}}) {
    EXPECT_EQ(ParseLeadingInt32(Wide(row.text)), row.expected) << row.text;
  }
  struct PairRow {
    const char* text;
    YPoint expected;
  };
  // Either a comma or a semicolon separates the halves, and a missing or unreadable half is 0.
  for (const PairRow& row : std::vector<PairRow>{
           {"3,4", {3, 4}}, {"3;-2", {3, -2}}, {"5", {5, 0}}, {"", {0, 0}}, {"7;", {7, 0}}, {"a,b", {0, 0}}}) {
    const YPoint pair = ParsePair(Wide(row.text));
    EXPECT_EQ(pair.x, row.expected.x) << row.text;
    EXPECT_EQ(pair.y, row.expected.y) << row.text;
  }
  struct ListRow {
    const char* text;
    std::vector<std::int32_t> expected;
  };
  // An empty or unreadable item keeps its place as 0, so later items don't shift, yet empty text
  // gives an empty list and not a single 0.
  for (const ListRow& row : std::vector<ListRow>{{"0,50,100", {0, 50, 100}},
                                                 {"1,,x,-3", {1, 0, 0, -3}},
                                                 {"", {}},
                                                 {"99999999999,4", {2147483647, 4}}}) {
    YArray<std::int32_t, 8> list;
    ParseIntegerList(Wide(row.text), list);
    std::vector<std::int32_t> got;
    for (std::int32_t i = 0; i < list.GetCount(); ++i) got.push_back(list[i]);
    EXPECT_EQ(got, row.expected) << row.text;
  }
}

TEST(SkinnedAttributes, ColourAndSizeAttributesKeepTheirDefaultsWhenAbsent) {
  ControlNode node;
  node.Text("color", "FF000080").Text("size", "100;50");
  // The last two hex digits are the alpha and move to the top byte: FF000080 becomes 0x80FF0000.
  EXPECT_EQ(ReadColorAttribute(*node, "color", 1), 0x80FF0000u);
  EXPECT_EQ(ReadColorAttribute(*node, "other", 0x12345678u), 0x12345678u);
  EXPECT_EQ(ReadSizeAttribute(*node, "size", {1, 2}).x, 100);
  EXPECT_EQ(ReadSizeAttribute(*node, "size", {1, 2}).y, 50);
  EXPECT_EQ(ReadSizeAttribute(*node, "other", {1, 2}).y, 2);
}

// Both ends of the range are allowed. Anything outside becomes 1 and isn't pulled to the nearest
// end, so 100.5 gives 1, not 100.
TEST(SkinnedAttributes, ResizeKeepsFactorsFromAHundredthToAHundredElseOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    double given;
    double expected;
  } rows[] = {{2.5, 2.5}, {0.01, 0.01}, {100.0, 100.0}, {0.005, 1.0}, {0.0, 1.0},
              {-2.0, 1.0}, {100.5, 1.0}, {nan, 1.0},    {infinity, 1.0}};
  for (const auto& row : rows) {
    ControlNode node;
    node.Double("resize", row.given);
    EXPECT_EQ(ReadResize(*node), row.expected) << row.given;
  }
  ControlNode absent;
  EXPECT_EQ(ReadResize(*absent), 1.0);
}

TEST(TextHelpers, UpperAsciiReplaceEachCharAndArgSize) {
  YString text = Wide("a-z A \xe4!");
  text.ToUpperAscii();
  EXPECT_EQ(Narrow(text), "A-Z A \xe4!");
  YString spaced = Wide("a b/c/d");
  // The first argument is a set of characters, each replaced on its own, and the result is the
  // number of replacements: one space and two slashes make 3.
  EXPECT_EQ(spaced.ReplaceEachChar(Wide(" /"), Wide("\n")), 3);
  EXPECT_EQ(Narrow(spaced), "a\nb\nc\nd");
  YString self = Wide("xy");
  // The string is its own search set here. Overwriting "x" must not spoil the set before "y" is
  // looked up, or the count would fall short of 2.
  EXPECT_EQ(self.ReplaceEachChar(self, Wide("z")), 2);
  EXPECT_EQ(Narrow(self), "zz");
  // A size fills one placeholder with both numbers, joined by a comma.
  EXPECT_EQ(Narrow(StartFormat("size {0}").ArgSize({64, 640}).GetResult()), "size 64,640");
  EXPECT_EQ(Narrow(StartFormat("{0}").ArgSize({-3, 0}).GetResult()), "-3,0");
}

}  // namespace
