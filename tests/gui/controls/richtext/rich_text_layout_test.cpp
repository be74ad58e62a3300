/*
 * Checks rich text colours, backgrounds, row sizing, elements and document measures against exact
 * numbers. Most tests parse a markup string, lay it out through a context from RichTextBench and
 * then compare sizes or the list of calls its drawer recorded. The numbers rest on the bench's
 * font, where a letter advances 10 pixels and a line is 12 high. Calls pile up in the drawer, so a
 * test that paints several blocks clears the list between them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/richtext/RichTextColors.h"
#include "tests/gui/controls/richtext/RichTextFixtures.h"

namespace {

using namespace RichTextColors;

TEST(RichTextColors, ContrastShadeAndAlpha) {
  struct Case {
    const char* name;
    std::uint32_t color, contrast, shade;
  };
  // Contrast and shade both keep the alpha byte, as the 0x80 row shows. The shade moves by 0x10,
  // lighter for the dark colours here (40 to 50) and darker for the others (C0 to B0).
  const Case cases[] = {
      {"black", 0xFF000000u, 0xFFFFFFFFu, 0xFF101010u},
      {"dark blue", 0x80000040u, 0x800000FFu, 0x80000050u},
      {"light grey", 0xFFC0C0C0u, 0xFF000000u, 0xFFB0B0B0u},
      {"mid red", 0xFF800000u, 0xFF000000u, 0xFF700000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(Contrast(c.color)), Hex(c.contrast)) << c.name;
    EXPECT_EQ(Hex(Shade(c.color)), Hex(c.shade)) << c.name;
  }
  // 255 x 200 / 255 is 200, or C8; below, 128 x 128 / 255 is 64.25, cut to 64, or 40.
  EXPECT_EQ(Hex(ScaleAlpha(0xFF123456u, 200)), Hex(0xC8123456u));
  EXPECT_EQ(Hex(ScaleAlpha(0x80123456u, 128)), Hex(0x40123456u));
}

// Calls PaintBackground directly on a 10 x 10 rectangle. A decoration is drawn as two gradients,
// rows 0 to 4 and 5 to 9, that mirror each other around the middle. The return value says whether
// the content is to be painted inverted.
TEST(RichTextBackground, PaintsTheDecorationAndDecidesTheContentInversion) {
  struct Case {
    const char* name;
    bool invertFlag;
    std::uint8_t fillAlpha;
    std::uint32_t fill;
    bool inverted;
    std::int32_t rings;
    std::vector<std::string> calls;
    bool content;
  };
  const std::string top = "0,0,9,4 ", bottom = "0,5,9,9 ";
  // In the rows without a fill colour the result is the invert flag exclusive-or the incoming
  // inversion; the two rows with a fill colour give false even when painted inverted. Inverted
  // bands use the complement, so 20 becomes DF and 30 becomes CF. One ring takes one pixel from
  // each side, which leaves the fill 1 to 8.
  const Case cases[] = {
      {"nothing", false, 0, 0x00FFFFFFu, false, 0, {}, false},
      {"nothing keeps inverted", false, 0, 0x00FFFFFFu, true, 0, {}, true},
      {"invert flag", false, 0, 0, false, 0, {}, false},
      {"invert flag band", true, 0, 0x00FFFFFFu, false, 2,
       {"gradient " + top + "FF202020>FF303030 d2 m1", "gradient " + bottom + "FF303030>FF202020 d2 m1"}, true},
      {"invert flag inside inverted paint", true, 0, 0x00FFFFFFu, true, 0,
       {"gradient " + top + "FFDFDFDF>FFCFCFCF d2 m1", "gradient " + bottom + "FFCFCFCF>FFDFDFDF d2 m1"}, false},
      {"fill alpha 80", false, 0x50, 0x00FFFFFFu, false, 0,
       {"gradient " + top + "50202020>50303030 d2 m1", "gradient " + bottom + "50303030>50202020 d2 m1"}, false},
      {"rings then fill colour", false, 0, 0xFF000040u, false, 1,
       {"rect 0,0,9,9 FF202020 m1", "gradient 1,1,8,4 FF000040>FF000050 d2 m1",
        "gradient 1,5,8,8 FF000050>FF000040 d2 m1"},
       false},
      {"fill colour inverted takes its contrast", false, 0, 0xFFC0C0C0u, true, 0,
       {"gradient " + top + "FF000000>FF101010 d2 m1", "gradient " + bottom + "FF101010>FF000000 d2 m1"}, false},
  };
  for (const Case& c : cases) {
    RichTextBench bench;
    YRichTextContext context = bench.Context();
    YRichTextParagraph block;
    block.invert = c.invertFlag;
    block.fillAlpha = c.fillAlpha;
    block.fill = c.fill;
    YRect rect{0, 0, 9, 9};
    EXPECT_EQ(block.PaintBackground(context, rect, c.inverted, c.rings, 255), c.content) << c.name;
    // The gradients' own row fills are the drawer's.
    std::vector<std::string> calls;
    // rfind with position 0 is a prefix test, so this drops the recorded "fill" calls and keeps
    // "rect" and "gradient".
    for (const std::string& call : bench.drawer.calls)
      if (call.rfind("fill", 0) != 0) calls.push_back(call);
    EXPECT_EQ(calls, c.calls) << c.name;
  }
}

// Lays out the markup and returns the computed width of each cell of its first block, followed by
// the row's height as the last entry. The markup has to begin with a row, because the result of
// the cast is used without a check.
std::vector<std::int32_t> CellWidths(const char* markup, std::int32_t width, std::int32_t height = 100) {
  RichTextBench bench;
  YRichText document;
  document.SetMarkup(YString::Literal(markup));
  YRichTextContext context = bench.Context(&document);
  document.Layout(context, width, height);
  std::vector<std::int32_t> widths;
  const auto* row = dynamic_cast<const YRichTextRow*>(document.GetChildren().front().get());
  for (const auto& cell : row->GetCells()) widths.push_back(cell->computedWidth);
  widths.push_back(row->height);
  return widths;
}

TEST(RichTextRows, SizeTheirCells) {
  struct Case {
    const char* name;
    const char* markup;
    std::int32_t width, height;
    std::vector<std::int32_t> widthsThenHeight;
  };
  // Percentages are taken first and unsized cells share the rest, with the odd pixel going to the
  // last: 100 over three gives 33, 33, 34. Spacing comes off beforehand, so 108 less two gaps of 4
  // gives the same three widths. The usual height of 16 is a 12 pixel line plus the cell's own
  // padding, which is why padding=0 on the row alone does not change it. A percentage too large
  // for 32 bits ends at 2147483647 and leaves the other cell 0.
  const Case cases[] = {
      {"two unsized 50/50", "<tr padding=0><td>A</td><td>B</td></tr>", 200, 100, {100, 100, 16}},
      {"three unsized 33/33/34", "<tr><td>A</td><td>B</td><td>C</td></tr>", 100, 100, {33, 33, 34, 16}},
      {"30 percent and two unsized 35/35", "<tr><td width=30%>A</td><td>B</td><td>C</td></tr>", 100, 100,
       {30, 35, 35, 16}},
      {"100 percent leaves 0", "<tr><td width=100%>A</td><td>B</td></tr>", 100, 100, {100, 0, 16}},
      {"spacing 4 between three", "<tr cellspaces=4><td>A</td><td>B</td><td>C</td></tr>", 108, 100, {33, 33, 34, 16}},
      {"height 100 percent in 60", "<tr padding=0 cellspaces=0 height=100%><td>A</td></tr>", 100, 60, {100, 60}},
      {"autosized Help", "<tr><td autosize=1>Help</td><td>x</td></tr>", 200, 100, {40 + 8, 152, 16}},
      {"fixed width scaled with frame", "<tr><td width=30>A</td><td>B</td></tr>", 200, 100, {34, 166, 16}},
      {"huge percent clamps", "<tr><td width=99999999999%>A</td><td>B</td></tr>", 100, 100,
       {2147483647, 0, 16}},
  };
  for (const Case& c : cases) EXPECT_EQ(CellWidths(c.markup, c.width, c.height), c.widthsThenHeight) << c.name;
}

TEST(RichTextRows, PaintCellsAcrossWithSpacingAndAlignContent) {
  RichTextBench bench;
  YRichText document;
  // The entity in the first cell breaks its text into two lines, which makes the row 24 high. That
  // gives the bottom-aligned third cell a spare line above it, so its letter starts at row 12. The
  // cells begin at 0, at 33 + 4 = 37 and at 37 + 33 + 4 = 74.
  document.SetMarkup(YString::Literal(
      "<tr cellspaces=4><td padding=0 fill=000040>A&#10;A</td><td padding=0>B</td><td padding=0 valign=bottom>C</td></tr>"));
  YRichTextContext context = bench.Context(&document);
  document.Layout(context, 108, 50);
  document.Paint(context, {0, 0, 107, 49}, false);
  // The first cell's fill band spans its 33 pixels; the third cell's letter sits at the bottom.
  EXPECT_EQ(bench.drawer.calls.front(), "gradient 0,0,32,11 FF000040>FF000050 d2 m1");
  std::vector<std::string> masks;
  for (const std::string& call : bench.drawer.calls)
    if (call.rfind("mask", 0) == 0) masks.push_back(call);
  // Glyph masks sit 1 px right of the pen and 2 px below the line top (ascent 8, top 6).
  EXPECT_EQ(masks, (std::vector<std::string>{"mask 1,2,2,3 FF000000", "mask 1,14,2,15 FF000000",
                                             "mask 38,2,39,3 FF000000", "mask 75,14,76,15 FF000000"}));
}

// Works on the top-level blocks one at a time, so each recorded call belongs to a known element.
// The indicators are painted straight into a given rectangle without a Layout call first.
TEST(RichTextElements, MeasureAndPaint) {
  RichTextBench bench;
  YRichText document;
  document.SetMarkup(YString::Literal(
      "<hline/><rectangle width=40 height=10/><indicator width=100 height=10 value=0.75 middle=0.5 "
      "bordercolor=00000000/><indicator width=100 height=10 value=-1 middle=0.5 bordercolor=00000000/>"
      "<indicator width=100 height=10 min=1 max=1/><img id=ABCD/>"));
  YRichTextContext context = bench.Context(&document);
  const auto& blocks = document.GetChildren();
  ASSERT_EQ(blocks.size(), 6u);
  EXPECT_EQ(blocks[0]->Layout(context, 300, 100), 13);
  EXPECT_EQ(blocks[1]->Layout(context, 300, 100), 10);
  std::int32_t widest = 0;
  // The measure reports 1 for the rectangle although its layout gave the set height of 10.
  EXPECT_EQ(blocks[1]->MeasureHeight(context, 300, widest), 1);
  // The line: one pixel from x = 6 to 293 in the shape colour at alpha factor 200.
  blocks[0]->Paint(context, {0, 0, 299, 12}, false);
  EXPECT_EQ(bench.drawer.calls, std::vector<std::string>{"fill 6,6,293,6 96808080 m1"});
  bench.drawer.calls.clear();
  blocks[2]->Paint(context, {0, 0, 99, 9}, false);
  // The bar runs from the middle mark to the value, here from 0.5 to 0.75 of the width. It is the
  // first call because the fully transparent border draws nothing; with a visible border the
  // "rect" call comes first, as for block 4.
  EXPECT_EQ(bench.drawer.calls.front(), "gradient 49,1,74,4 FFFF0000>FFEF0000 d2 m1");
  bench.drawer.calls.clear();
  blocks[3]->Paint(context, {0, 0, 99, 9}, false);
  // The value -1 is held at the low end of the range, so the bar covers the left half, from 0 up
  // to the middle.
  EXPECT_EQ(bench.drawer.calls.front(), "gradient 0,1,49,4 FFFF0000>FFEF0000 d2 m1");
  bench.drawer.calls.clear();
  // No usable range: the border and the mark at the left edge, no bar.
  blocks[4]->Paint(context, {0, 0, 99, 9}, false);
  EXPECT_EQ(bench.drawer.calls, (std::vector<std::string>{"rect 1,1,98,8 FF000000 m1", "fill -1,2,1,7 FF000000 m1"}));
  // "ABCD" packs A in the low byte; nothing registered: 0 x 0.
  YRichText images;
  images.SetMarkup(YString::Literal("<img id=ABCD/>"));
  // An inline image is an element held by a run of a paragraph. Casting to references throws when
  // the tree has another shape, where a pointer cast would give null.
  const auto& run = dynamic_cast<const YRichTextParagraph&>(*images.GetChildren().front()).runs[0];
  const auto& image = dynamic_cast<const YRichTextImage&>(*run.element);
  EXPECT_EQ(image.key, 0x44434241u);
  YRichTextContext imageContext = bench.Context(&images);
  EXPECT_EQ(run.element->GetContentSize(imageContext).width, 0);
  // Sizes: 50 percent of 200, a metric capped by the space.
  YRichTextSize half;
  half.Read(YString::Literal("50%"));
  EXPECT_EQ(half.Resolve(bench.drawer, 200, true), 100);
  YRichTextSize metric;
  metric.Read(YString::Literal("MaxStdIconSizeX"));
  EXPECT_EQ(metric.kind, YRichTextSize::kMetric);
  EXPECT_EQ(metric.Resolve(bench.drawer, 5, true), 5);
}

// A takes 10 pixels, the icon 8 and B 10, which makes the 28 measured. The icon's 8 rows in a 12
// pixel line leave 2 above and 2 below, hence rows 2 to 9.
TEST(RichTextParagraphs, InlineIconIsOneCharacterWideAndCentred) {
  RichTextBench bench;
  YRichText document;
  document.SetMarkup(YString::Literal("A<img icon=presets/>B"));
  YRichTextContext context = bench.Context(&document);
  EXPECT_EQ(document.Layout(context, 200, 100), 12);
  std::int32_t widest = 0;
  document.MeasureHeight(context, 200, widest);
  EXPECT_EQ(widest, 28);
  document.Paint(context, {0, 0, 199, 99}, false);
  EXPECT_EQ(bench.drawer.calls, (std::vector<std::string>{"mask 1,2,2,3 FF000000", "icon 10,2,17,9 FF000000",
                                                          "mask 10,2,17,9 FF000000", "mask 19,2,20,3 FF000000"}));
}

// Breaks fall between words. One line needs all 15 characters, 150 pixels; two lines need "aaa
// bbb", 70. With height to spare the width still stops at 30, the longest word, because a word is
// not split to get narrower.
TEST(RichTextDocuments, WidthForHeightIsTheNarrowestThatFits) {
  RichTextBench bench;
  YRichText document;
  document.SetMarkup(YString::Literal("aaa bbb ccc ddd"));
  YRichTextContext context = bench.Context(&document);
  EXPECT_EQ(document.GetWidthForHeight(context, 12), 150);
  EXPECT_EQ(document.GetWidthForHeight(context, 24), 70);
  EXPECT_EQ(document.GetWidthForHeight(context, 1000), 30);
}

}  // namespace
