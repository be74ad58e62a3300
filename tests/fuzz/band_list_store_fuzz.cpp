// Equalizer bands come from host chunks and presets: whatever tree holds them, every loaded band
// must be usable by the filter design, and what it saves must load back to the same tree.
#include <cmath>
#include <cstdint>

#include "foundation/system/YException.h"
#include "product/pellary/PellaryBandList.h"
#include "product/pellary/PellaryBandType.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

void CheckBand(const PellaryBandList& list, const PellaryBand& band) {
  FuzzCheck(band.X >= list.MinX && band.X <= list.MaxX && band.Y >= list.MinY && band.Y <= list.MaxY);
  FuzzCheck(band.Width >= 0.0 && band.Width <= 1.0);
  FuzzCheck(static_cast<std::int32_t>(band.Type) >= 0 && static_cast<std::int32_t>(band.Type) < BandTypeCount);
  FuzzCheck(band.ProcessingFrequency == band.X && band.ProcessingGain == band.Y && band.ProcessingWidth == band.Width &&
        band.ProcessingDepth == band.Dynamics.Depth);
  const PellaryBandDynamics& d = band.Dynamics;
  for (const double value : {band.HarmonicsDepth, band.HarmonicsSemitones, d.Depth, d.Attack, d.Release, d.RMSLength,
                             d.PeakHold, d.Threshold, d.LevelGain, d.LinkChannels, d.DetectorDelay, d.Transient,
                             d.HighPass, d.HighPassWidth, d.LowPass, d.LowPassWidth, d.GainShapeShift,
                             d.GainShapeScale}) {
    FuzzCheck(std::isfinite(value));
  }
  FuzzCheck(static_cast<std::int32_t>(d.Mode) >= 0 && static_cast<std::int32_t>(d.Mode) <= 2);
  FuzzCheck(static_cast<std::int32_t>(d.Shape) >= 0 && static_cast<std::int32_t>(d.Shape) <= 2);
  for (const auto& row : d.LinkGrid) {
    for (const float cell : row) FuzzCheck(std::isfinite(cell));
  }
  FuzzCheck(d.GainShape.GetCount() > 0);
}

void LoadSaveLoad(YXMLItem& item) {
  PellaryBandList list;
  list.MinX = 1.3010299956639813;
  list.MaxX = 4.301029995663981;
  list.MinY = -24.0;
  list.MaxY = 24.0;
  // A band that fails to load is dropped; the ones before it are checked like all others.
  try {
    list.Store(YStoreContext{0, &item});
  } catch (const YException&) {
  }
  for (const PellaryBand* band : list.Bands) CheckBand(list, *band);
  YXMLItem first("Graph");
  list.Store(YStoreContext{YStoreContext::kSaving, &first});
  PellaryBandList again;
  again.MinX = list.MinX;
  again.MaxX = list.MaxX;
  again.MinY = list.MinY;
  again.MaxY = list.MaxY;
  again.Store(YStoreContext{0, &first});
  YXMLItem second("Graph");
  again.Store(YStoreContext{YStoreContext::kSaving, &second});
  FuzzCheck(first.Compare(second) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return CheckFuzzTreeItems(data, size, LoadSaveLoad);
}
