// The frequency areas of the equalizer views come from stored settings: whatever tree holds them,
// a load gives finite settings and areas, and what a load leaves saves and loads back to the same
// tree.
#include <cmath>
#include <cstdint>

#include "gui/editors/equalizer/YEqAreaLayer.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

void LoadSaveLoad(YXMLItem& item) {
  YEqAreaLayer layer;
  layer.Store(YStoreContext{0, &item});
  FuzzCheck(std::isfinite(layer.Alpha) && std::isfinite(layer.BorderAlpha));
  for (const auto& area : layer.Areas) {
    FuzzCheck(std::isfinite(area->Minimum.Get()) && std::isfinite(area->Maximum.Get()));
  }
  YXMLItem first("Areas");
  layer.Store(YStoreContext{YStoreContext::kSaving, &first});
  YEqAreaLayer again;
  again.Store(YStoreContext{0, &first});
  FuzzCheck(again.GetCount() == layer.GetCount());
  YXMLItem second("Areas");
  again.Store(YStoreContext{YStoreContext::kSaving, &second});
  FuzzCheck(first.Compare(second) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return CheckFuzzTreeItems(data, size, LoadSaveLoad);
}
