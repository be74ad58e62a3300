#include <gtest/gtest.h>

#include <cstdint>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/support/GoldenImages.h"

namespace drawer_golden_test {

namespace {

constexpr std::int32_t kCell = 20;
constexpr std::int32_t kColumns = 13;

// Colour ramps with alpha that runs through 0 and 255, so every mode's alpha rule shows.
void PaintBackground(YBitmap& sheet) {
  for (std::int32_t y = 0; y < sheet.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < sheet.GetWidth(); ++x) {
      const std::uint32_t alpha = (x % kCell) < 3 ? 0 : std::min(255, (y % kCell) * 16 + 15);
      const std::uint32_t red = static_cast<std::uint32_t>(x * 255 / (sheet.GetWidth() - 1));
      const std::uint32_t green = static_cast<std::uint32_t>((y * 13) & 0xFF);
      const std::uint32_t blue = static_cast<std::uint32_t>((x ^ y) * 9 & 0xFF);
      sheet.SetPixel(x, y, alpha << 24 | red << 16 | green << 8 | blue);
    }
  }
}

// Every paint mode side by side: the top two rows of cells are filled rectangles (an opaque and a
// half-transparent colour), the lower two outlines, one nested in the other, and a one-row outline.
TEST(DrawerGolden, FilledAndOutlinedRectanglesInEveryMode) {
  YBitmap sheet(YSize{kColumns * kCell, 4 * kCell});
  PaintBackground(sheet);
  YDrawerToYBitmap drawer(nullptr, nullptr, &sheet);
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    const std::int32_t left = ((mode - 1) % kColumns) * kCell;
    const std::int32_t top = ((mode - 1) / kColumns) * kCell;
    drawer.FillRectangle(YRect{left + 1, top + 2, left + 18, top + 9}, 0xFF3080E0, mode);
    drawer.FillRectangle(YRect{left + 18, top + 17, left + 1, top + 11}, 0x80F0A020, mode);
    const std::int32_t outlineTop = top + 2 * kCell;
    drawer.Rectangle(YRect{left + 1, outlineTop + 1, left + 18, outlineTop + 18}, 0xFF3080E0, mode);
    drawer.Rectangle(YRect{left + 4, outlineTop + 4, left + 15, outlineTop + 12}, 0x80F0A020, mode);
    drawer.Rectangle(YRect{left + 4, outlineTop + 15, left + 15, outlineTop + 15}, 0x80202020, mode);
  }
  GoldenImages::ExpectMatchesGolden(sheet, "drawer_rectangles");
}

}  // namespace

}  // namespace drawer_golden_test
