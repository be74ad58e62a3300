/*
 * Checks how YAlphaMask gathers coverage from other masks and from text, pixel by pixel. Small
 * masks with known values are added, clipped or rotated, and Bytes turns the result into a list to
 * compare with numbers worked out by hand. The text tests use FakeFont, where a test can define
 * single glyphs, so positions are exact. The last test renders real words and compares their
 * coverage, as hex, with the table in TextMaskGoldens.h, or writes that table anew when an
 * environment variable names a path.
 */
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gui/drawing/fonts/FakeFont.h"
#include "gui/drawing/fonts/FontFolders.h"
#include "gui/drawing/fonts/TextMaskGoldens.h"
#include "gui/drawing/images/YAlphaMask.h"

namespace {

std::unique_ptr<YAlphaMask> MaskOf(std::int32_t width, std::int32_t height, std::uint8_t value) {
  auto mask = std::make_unique<YAlphaMask>();
  // Sizing comes first: a mask that was never sized has no pixels for Fill to set.
  mask->SetSize(YSize{width, height});
  mask->Fill(value);
  return mask;
}

// A mask whose pixel (x, y) is 10 * y + x.
std::unique_ptr<YAlphaMask> NumberedMask(std::int32_t width, std::int32_t height) {
  auto mask = MaskOf(width, height, 0);
  // In a 3 x 3 mask i = 5 is row 1, column 2 and gets 12. The values tell pixels apart only up to
  // a width of 10, and they must stay below 256.
  for (std::int32_t i = 0; i < width * height; ++i)
    YAlphaMaskWriter(*mask).Coverage()[i] = static_cast<std::uint8_t>(10 * (i / width) + i % width);
  return mask;
}

// Widened to int so that a failed comparison prints numbers instead of characters.
std::vector<int> Bytes(const YAlphaMask& mask) {
  return std::vector<int>(mask.GetCoverage(), mask.GetCoverage() + mask.GetWidth() * mask.GetHeight());
}

TEST(AlphaMaskAdd, LevelsSaturationAndInversion) {
  const auto source = MaskOf(2, 1, 200);
  struct Row {
    std::uint8_t start, level;
    bool invert;
    int expected;
  };
  // With a source of 200, the full level adds all of it and 100 + 200 stops at 255, level 0 leaves
  // 7 alone and level 127 adds half. Inversion adds 255 - 200 = 55, so 10 becomes 65.
  for (const Row& row : {Row{0, 255, false, 200}, Row{100, 255, false, 255}, Row{7, 0, false, 7},
                         Row{0, 127, false, 100}, Row{10, 255, true, 65}}) {
    const auto target = MaskOf(2, 1, row.start);
    YRect rect{0, 0, 1, 0};
    target->AddMask(rect, *source, YPoint{0, 0}, row.level, row.invert);
    EXPECT_EQ(Bytes(*target), (std::vector<int>{row.expected, row.expected})) << int(row.level);
  }
}

TEST(AlphaMaskAdd, ClippingTakesMatchingSourcePixels) {
  const auto source = NumberedMask(3, 3);
  struct Row {
    YRect rect;
    YPoint origin;
    YRect clipped;
    std::vector<int> expected;
  };
  // The origin is the source pixel under the rectangle's top left corner: in the third row target
  // (2, 2) takes source (1, 1), which is 11. The last rectangle has its left beyond its right, so
  // it is empty, comes back unchanged and draws nothing.
  const std::vector<Row> rows = {
      // Left of the mask: the visible part comes from the matching source columns.
      {{-1, 0, 1, 0}, {0, 0}, {0, 0, 1, 0}, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // A negative source origin moves the rectangle instead.
      {{0, 0, 3, 0}, {-2, 1}, {2, 0, 3, 0}, {0, 0, 10, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Cut to the source's size and to the mask's bottom right.
      {{2, 2, 9, 9}, {1, 1}, {2, 2, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 12, 0, 0, 21, 22}},
      {{3, 0, 2, 0}, {0, 0}, {3, 0, 2, 0}, std::vector<int>(16, 0)},
  };
  for (const Row& row : rows) {
    const auto target = MaskOf(4, 4, 0);
    // AddMask cuts the rectangle in place, so it needs a copy that it may change.
    YRect rect = row.rect;
    target->AddMask(rect, *source, row.origin, 255, false);
    EXPECT_EQ(rect, row.clipped);
    EXPECT_EQ(Bytes(*target), row.expected);
  }
}

TEST(AlphaMaskRotation, QuarterTurns) {
  const auto source = NumberedMask(3, 2);  // rows {0 1 2} {10 11 12}
  YAlphaMask left, right;
  source->CopyRotatedLeft(left);
  source->CopyRotatedRight(right);
  EXPECT_EQ(left.GetWidth(), 2);
  EXPECT_EQ(left.GetHeight(), 3);
  // A left turn makes the last source column the first row, read downwards: 2, 12. A right turn
  // starts with the first column, read upwards: 10, 0.
  EXPECT_EQ(Bytes(left), (std::vector<int>{2, 12, 1, 11, 0, 10}));
  EXPECT_EQ(Bytes(right), (std::vector<int>{10, 0, 11, 1, 12, 2}));
}

TEST(AlphaMaskText, CounterClockwiseTextReadsBottomToTop) {
  FakeFont font;
  // The first glyph fills its cell completely, the others not at all.
  YGlyph& first = font.GetFace()->DefineGlyph(u'X');
  first.Left = 0;
  // With an ascent of 8 this puts the glyph's first row at the very top of the line.
  first.Top = 8;
  first.Mask->SetSize(YSize{10, 12});
  first.Mask->Fill(255);
  font.GetFace()->DefineGlyph(u'o').Mask.reset();
  YAlphaMask mask;
  font.RenderTextToMask(YString("Xoo\nsecond"), mask, true);
  // As high as the widest line, as wide as both lines.
  EXPECT_EQ(mask.GetWidth(), 24);
  EXPECT_EQ(mask.GetHeight(), 60);
  // The single line is centred: 30 px of 60 start at 15, in the middle 12 of 24 rows.
  const auto at = [&](std::int32_t x, std::int32_t y) { return int(mask.GetCoverage()[y * mask.GetWidth() + x]); };
  // Text column x lands in mask row 59 - x. The X fills text columns 15 to 24 and mask columns 6
  // to 17, so these two are opposite corners, followed by the pixels just past either end and just
  // above the line.
  EXPECT_EQ(at(6, 59 - 15), 255);
  EXPECT_EQ(at(17, 59 - 24), 255);
  EXPECT_EQ(at(6, 59 - 25), 0);
  EXPECT_EQ(at(6, 59 - 14), 0);
  EXPECT_EQ(at(5, 40), 0);

  YAlphaMask empty;
  font.RenderTextToMask(YString(""), empty, true);
  EXPECT_EQ(empty.GetCoverage(), nullptr);
}

TEST(AlphaMaskText, DrawTextAddsGlyphsAndNothingWithoutFace) {
  FakeFont font;
  const auto mask = MaskOf(30, 12, 0);
  mask->DrawText(YRect{0, 0, 29, 11}, YString("aa"), font, 0, 100);
  mask->DrawText(YRect{0, 0, 29, 11}, YString("a"), font, 0, 200);
  // Each 2 x 2 glyph sits at pen + 1, ascent 8 - top 6 = row 2; overlapping adds saturate.
  EXPECT_EQ(mask->GetCoverage()[2 * 30 + 1], 255);
  // Only the first call reaches the second glyph, at pen 10, which keeps 100. The first glyph got
  // 100 + 200 and stopped at 255.
  EXPECT_EQ(mask->GetCoverage()[2 * 30 + 11], (101 * 255) >> 8);
  EXPECT_EQ(mask->GetCoverage()[2 * 30 + 3], 0);
  YFont none;
  const auto untouched = MaskOf(4, 4, 9);
  untouched->DrawText(YRect{0, 0, 3, 3}, YString("a"), none, 0, 255);
  EXPECT_EQ(Bytes(*untouched), std::vector<int>(16, 9));
}

class TextMaskGoldens : public FontFolders {};

// Two digits per pixel, high half first, so 200 becomes c8. Rows run together, which is why a
// golden also stores its width and rows.
std::string Hex(const YAlphaMask& mask) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (std::int32_t i = 0; i < mask.GetWidth() * mask.GetHeight(); ++i) {
    text += digits[mask.GetCoverage()[i] >> 4];
    text += digits[mask.GetCoverage()[i] & 15];
  }
  return text;
}

// Regenerate with KELVORY_WRITE_FONT_GOLDENS=<path of TextMaskGoldens.h>.
TEST_F(TextMaskGoldens, RenderedWordsEqualGoldens) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/DejaVuSans.ttf");
  std::string generated = "#pragma once\n\n// Coverage of words rendered with DejaVu Sans by FreeType 2.12's auto-hinter, in hex.\nstruct TextMaskGolden {\n  const char* text;\n  int height, width, rows;\n  const char* coverage;\n};\n\ninline const TextMaskGolden kTextMaskGoldens[] = {\n";
  const char* words[] = {"Kelvory", "Gain -3.5 dB"};
  const int heights[] = {12, 17};
  // The index picks the word, its height and its golden together, so the three lists must keep the
  // same order.
  for (int i = 0; i < 2; ++i) {
    YFont font;
    YFontRequest request;
    request.Family = YString("DejaVu Sans Book");
    request.Height = heights[i];
    font.Assign(request);
    const YString text = YString::Literal(words[i]);
    const YSize extent = font.GetTextExtent(text);
    const auto maskOwner = MaskOf(extent.width, extent.height, 0);
    YAlphaMask& mask = *maskOwner;
    mask.DrawText(YRect{0, 0, extent.width - 1, extent.height - 1}, text, font, 0, 255);
    // The word goes between the quotes unescaped, so it must contain no quote or backslash.
    generated += "    {\"" + std::string(words[i]) + "\", " + std::to_string(heights[i]) + ", " + std::to_string(extent.width) +
                 ", " + std::to_string(extent.height) + ", \"" + Hex(mask) + "\"},\n";
    // The entry is already appended here, so a regenerating run collects both words but compares
    // neither with the old table.
    if (std::getenv("KELVORY_WRITE_FONT_GOLDENS") != nullptr) continue;
    const TextMaskGolden& golden = kTextMaskGoldens[i];
    EXPECT_EQ(golden.text, std::string(words[i]));
    EXPECT_EQ(extent, (YSize{golden.width, golden.rows}));
    EXPECT_EQ(Hex(mask), golden.coverage) << words[i];
  }
  if (const char* path = std::getenv("KELVORY_WRITE_FONT_GOLDENS")) {
    std::ofstream(path) << generated << "};\n";
  }
}

}  // namespace
