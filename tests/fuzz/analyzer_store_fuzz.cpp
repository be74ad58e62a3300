// The analyzer's stored spectra, graph styles and level colours come from host chunks and
// presets: whatever tree holds them, a loaded spectrum must be finite and a loaded style must save
// again.
#include <cmath>
#include <cstdint>

#include "analyzer/spectrum/StoreComparisonSpectrum.h"
#include "analyzer/styles/SpectrumGraphStyle.h"
#include "foundation/system/YException.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

void LoadAndSave(YXMLItem& item) {
  YStoreContext loading{0, &item};
  float spectrum[kDisplaySpectrumPoints] = {};
  try {
    StoreComparisonSpectrum(spectrum, loading);
  } catch (const YException&) {
    // A value that does not decode is the tree's error; the spectrum keeps what it had.
  }
  for (const float value : spectrum) FuzzCheck(std::isfinite(value));
  YSpectrumGraphStyle style = InitialSpectrumGraphStyle(kComparisonGraph);
  style.Store(loading);
  FuzzCheck(std::isfinite(style.Fill) && std::isfinite(style.Line));
  YColor colors[kLevelColorCount];
  SetDefaultLevelColors(colors);
  StoreColorGradient(colors, loading);

  YXMLItem saved("Comparison");
  YStoreContext saving{YStoreContext::kSaving, &saved};
  StoreComparisonSpectrum(spectrum, saving);
  style.Store(saving);
  StoreColorGradient(colors, saving);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return CheckFuzzTreeItems(data, size, LoadAndSave);
}
