#include <memory>

#include "dsp/filters/BandWidth.h"
#include "dsp/filters/YFilterSection.h"
#include "foundation/system/YException.h"
#include "gui/editors/equalizer/YEqResponseView.h"

namespace {

// Three bands: a low shelf at 200 Hz and a high shelf at 10 kHz both cut by 3 dB, a peak halfway
// in log frequency above 100 Hz lifting 3 dB; all wide and off.
void LayOutThree(YEqBandSet& bands) {
  static constexpr double kX[] = {2.3010299956639813, 0.5 * 2.3010299956639813 + 2.0, 4.0};
  static constexpr double kY[] = {-3.0, 3.0, -3.0};
  static constexpr std::int32_t kType[] = {YFilterSection::LowShelf, YFilterSection::Peak, YFilterSection::HighShelf};
  for (std::int32_t j = 0; j < 3; ++j) {
    YEqBand& band = bands[j];
    band.X = kX[j];
    band.Y = kY[j];
    band.Type = kType[j];
    band.Width = 0.9;
    band.Enabled = false;
  }
}

// Evenly spread in log frequency strictly inside 20 Hz … 20 kHz, flat, single sections, shelves at
// both ends, only the middle band on: nothing of the bands before stays.
void LayOutSpread(YEqBandSet& bands, std::int32_t n) {
  for (std::int32_t j = 0; j < n; ++j) {
    YEqBand& band = bands[j];
    band.ResetToDefaults();
    band.Order = 0;
    band.Enabled = j == n / 2;
    band.Y = 0.0;
    band.X = YEqResponseView::kMinX + 3.0 * (j + 1) / (n + 1);
  }
  bands[0].Type = YFilterSection::LowShelf;
  bands[n - 1].Type = YFilterSection::HighShelf;
}

}  // namespace

void YEqResponseView::ResetBands(bool force) {
  const std::int32_t n = BandCount;
  if (n < 1 || n > kPointImageCount) throw YException("Index out of range.");
  YEqBandSet& bands = BandLayer.Bands;
  if (force || bands.GetCount() != n) {
    while (bands.GetCount() < n) {
      auto band = std::make_unique<YEqBand>();
      band->PointImage = &PointImages()[bands.GetCount()];
      bands.Add(std::move(band));
    }
    bands.Bands.resize(static_cast<std::size_t>(n));
    if (n == 3) {
      LayOutThree(bands);
    } else {
      LayOutSpread(bands, n);
    }
  }
  for (std::int32_t i = 0; i < n; ++i) bands[i].RefreshProcessingValues();
  BandParameters.Bind();
  ProcessingDirty.store(true, std::memory_order_release);
}
