/*
 * Pulls each band's X and Y back into the ranges its access reports; were the limits reversed, the
 * minimum would win.
 */
#include "gui/editors/equalizer/YEqBandAccess.h"

#include <algorithm>

void YEqBandAccess::ClampBands() {
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  GetBandRanges(minX, maxX, minY, maxY);
  for (std::int32_t i = 0; i < GetBandCount(); ++i) {
    const YEqBandFields band = GetBandFields(i);
    *band.X = std::max(std::min(*band.X, maxX), minX);
    *band.Y = std::max(std::min(*band.Y, maxY), minY);
  }
}
