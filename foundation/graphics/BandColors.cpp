/*
 * Computes the band colours from fixed hues on the first call and hands out the same table
 * afterwards.
 */
#include "foundation/graphics/BandColors.h"

namespace {

struct BandColorTable {
  YColor colors[kBandColorCount];

  BandColorTable() {
    static constexpr std::uint8_t kHues[kBandColorCount] = {192, 160, 128, 96, 64, 32, 255, 224, 192, 160};
    for (std::int32_t band = 0; band < kBandColorCount; ++band) {
      YColor& color = colors[band];
      color = YColor{255, 255, 255, 255};
      HSVToRGB(color, kHues[band], 255, band % 2 == 0 ? 120 : 60);
      color.a = 255;
    }
  }
};

}  // namespace

const YColor (&BandColors())[kBandColorCount] {
  // Initialised once even if threads arrive together; the returned reference stays valid until
  // static destruction.
  static const BandColorTable table;
  return table.colors;
}
