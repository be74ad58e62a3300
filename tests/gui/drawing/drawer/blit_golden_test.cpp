#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "tests/gui/drawing/drawer/BlitTestSupport.h"
#include "tests/support/GoldenImages.h"

namespace blit_golden_test {

namespace {

constexpr std::int32_t kCell = 32;
constexpr std::int32_t kColumns = 13;

// Colour bands over a checkerboard, opaque but for transparent top rows and left columns and a
// half-transparent right strip in each cell, so the alpha rules of every mode show.
void PaintChecks(YBitmap& sheet) {
  for (std::int32_t y = 0; y < sheet.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < sheet.GetWidth(); ++x) {
      const bool light = ((x / 4) + (y / 4)) % 2 == 0;
      const std::uint32_t alpha = (y % kCell) < 3 || (x % kCell) < 3 ? 0 : (x % kCell) > 25 ? 128 : 255;
      const std::uint32_t band = static_cast<std::uint32_t>((x + y) * 5) & 0xFF;
      const std::uint32_t rgb = light ? (band << 16 | 0x60 << 8 | (255 - band)) : (0x20 << 16 | band << 8 | 0x90);
      sheet.SetPixel(x, y, alpha << 24 | rgb);
    }
  }
}

// Colour across, alpha down from 0 to 255.
void PaintRamp(YBitmap& source) {
  for (std::int32_t y = 0; y < source.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < source.GetWidth(); ++x) {
      const auto alpha = static_cast<std::uint32_t>(y * 255 / (source.GetHeight() - 1));
      const auto red = static_cast<std::uint32_t>(x * 255 / (source.GetWidth() - 1));
      source.SetPixel(x, y, alpha << 24 | red << 16 | (255 - red) << 8 | 0x40);
    }
  }
}

// Each mode's cell: a blit of the ramp at opacity 200 (top left), a disc mask in a half-opaque
// colour (right), and a strip tiled from a 3 x 2 pattern (bottom), all partly over the cell's
// transparent top rows.
TEST(DrawerBlitsGolden, BlitsMasksAndPatternsInEveryMode) {
  YBitmap sheet(YSize{kColumns * kCell, 2 * kCell});
  PaintChecks(sheet);
  YBitmap ramp(YSize{16, 16});
  PaintRamp(ramp);
  YAlphaMask disc;
  disc.SetSize(YSize{15, 15});
  disc.Fill(0);
  disc.FillCircle(7, 7, 7, 255);
  YBitmap tile(YSize{3, 2});
  const std::uint32_t tiles[6] = {0xFFE02020, 0x8020E020, 0x00FFFFFF, 0xFF2020E0, 0xC0F0F020, 0x40000000};
  std::copy(tiles, tiles + 6, YBitmapWriter(tile).Pixels());
  YDrawerToYBitmap drawer(nullptr, nullptr, &sheet);
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    const std::int32_t left = ((mode - 1) % kColumns) * kCell;
    const std::int32_t top = ((mode - 1) / kColumns) * kCell;
    drawer.SetClipRect(YRect{left, top, left + kCell - 1, top + kCell - 1});
    drawer.BitBlt(YRect{left + 1, top + 1, left + 17, top + 20}, ramp, YPoint{0, -1}, 200, mode);
    drawer.AlphaMask(YRect{left + 14, top, left + 31, top + 17}, disc, YPoint{-2, 0}, 0xA0F0C040, mode);
    drawer.PatBlt(YRect{left - 1, top + 22, left + 30, top + 30}, tile, YRect{0, 0, 2, 1}, 230, mode);
  }
  GoldenImages::ExpectMatchesGolden(sheet, "drawer_blits_modes");
}

// A wrapped, justified paragraph and a centred line in DejaVu Sans with the inverted shadow.
TEST(DrawerBlitsGolden, TextWithShadow) {
  YFont::StartFontEngine();
  YFont font;
  ASSERT_TRUE(LoadDejaVuSans(font, 13));
  YBitmap sheet(YSize{220, 120});
  PaintChecks(sheet);
  YDrawerToYBitmap drawer(nullptr, nullptr, &sheet);
  drawer.FillRectangle(YRect{0, 0, 219, 80}, 0xFF283848, kPaintCopy);
  drawer.SetTextShadowStrength(255);
  drawer.AlignedTextOut(&font, YRect{6, 4, 213, 76},
                        YString::FromLatin1("Dynamic EQ: band 3 at 1.2 kHz, gain -3.5 dB, ratio 2:1, attack 12 ms, "
                                            "release 120 ms. Tr\xE8s vite, \xFC" "ber alles; {[(|)]} 0123456789."),
                        0x03, 0xFFF0F0E0, kPaintAlphaBlend);
  drawer.FillRectangle(YRect{0, 81, 150, 119}, 0xFFD8E0E8, kPaintCopy);
  drawer.SetTextShadowStrength(160);
  drawer.AlignedTextOut(&font, YRect{0, 82, 219, 119}, YString("Kelvory  Output +0.0 dB"), 0x19, 0xFF101820,
                        kPaintAlphaBlend);
  font.Clear();
  YFont::StopFontEngine();
  GoldenImages::ExpectMatchesGolden(sheet, "drawer_blits_text");
}

}  // namespace

}  // namespace blit_golden_test
