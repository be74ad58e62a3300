// The equalizer editor's bands come from stored editor states and settings: whatever tree holds
// them, every loaded band lies in the set's ranges with finite values and a width of 0 … 1, and
// what a load leaves saves and loads back to the same tree.
#include <cmath>
#include <cstdint>

#include "foundation/system/YException.h"
#include "gui/editors/equalizer/YEqBandSet.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

void LoadSaveLoad(YXMLItem& item) {
  YEqBandSet set;
  // A band that fails to load is dropped; the ones before it are checked like all others.
  try {
    set.Store(YStoreContext{0, &item});
  } catch (const YException&) {
    set.ClampBands();
  }
  for (const auto& band : set.Bands) {
    FuzzCheck(band->X >= set.MinX && band->X <= set.MaxX && band->Y >= set.MinY && band->Y <= set.MaxY);
    FuzzCheck(band->Width >= 0.0 && band->Width <= 1.0);
    FuzzCheck(std::isfinite(band->HarmonicsDepth) && std::isfinite(band->HarmonicsSemitones));
    FuzzCheck(band->Type >= 0 && band->Type <= 10);
  }
  YXMLItem first("layer");
  set.Store(YStoreContext{YStoreContext::kSaving, &first});
  YEqBandSet again;
  again.Store(YStoreContext{0, &first});
  YXMLItem second("layer");
  again.Store(YStoreContext{YStoreContext::kSaving, &second});
  FuzzCheck(first.Compare(second) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return CheckFuzzTreeItems(data, size, LoadSaveLoad);
}
