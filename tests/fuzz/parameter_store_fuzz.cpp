// Stored settings come from host chunks, presets and pasted text: whatever tree they hold, loading
// parameters and value descriptions from it must leave every value inside its range and finite.
#include <cmath>
#include <cstdint>

#include "foundation/system/YException.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"
#include "tests/support/BandSettings.h"

namespace {

// A comparison with NaN is false, so the range test alone stops NaN; isfinite also stops an
// infinity where a bound is itself infinite.
template <class Parameter>
void CheckContinuous(const Parameter& parameter) {
  const double edited = parameter.GetEdited();
  const double applied = parameter.GetApplied();
  FuzzCheck(std::isfinite(edited) && edited >= parameter.Value.Min && edited <= parameter.Value.Max);
  FuzzCheck(std::isfinite(applied) && applied >= parameter.Value.Min && applied <= parameter.Value.Max);
}

// The band is new on every call, so settings the item lacks are checked at their starting values
// and nothing carries over from an earlier item.
void CheckBand(YXMLItem& item, std::uint32_t flags, bool generic) {
  BandSettings band;
  band.Store(YStoreContext{flags, &item}, generic);
  FuzzCheck(band.orderValue >= 1 && band.orderValue <= 8);
  FuzzCheck(band.typeValue >= 0 && band.typeValue <= 2);
  CheckContinuous(band.frequency);
  CheckContinuous(band.gain);
  double start = 0.0, step = 0.0;
  band.gain.GetRamp(64, start, step, 1.0);
  FuzzCheck(std::isfinite(start) && std::isfinite(step));
  FuzzCheck(std::isfinite(band.mixValue) && band.mixValue >= 0.0 && band.mixValue <= 1.0);
}

void ReadDescriptions(YXMLItem& item) {
  YIntValue integer;
  integer.ReadDefinition(item);
  // A description may hold its bounds the wrong way round. With Min 5 and Max 2 no number passes
  // both tests, so only an ordered range is checked.
  if (integer.Min <= integer.Max) FuzzCheck(integer.Get() >= integer.Min && integer.Get() <= integer.Max);
  YDoubleValue continuous;
  continuous.ReadDefinition(item);
  FuzzCheck(std::isfinite(continuous.Get()));
  try {
    continuous.GetFormattedText();
  } catch (const YException&) {
    // A format that ends inside a placeholder.
  }
  YListValue list;
  // The three items go in before anything is read, which is why the index must end within 0 to 2.
  list.SetItems(BandSettings::kTypes, 3);
  list.ReadDefinition(item);
  list.Store(YStoreContext{0, &item});
  FuzzCheck(list.Get() >= 0 && list.Get() <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  // Visits the root, then its direct children: a root holding a and b gives root, a, b. Deeper
  // items are reached only through what the loads read themselves.
  for (YXMLItem* item = &tree; item != nullptr; item = item == &tree ? tree.GetFirstSubItem() : item->GetNext()) {
    for (std::uint32_t flags : {0u, std::uint32_t{YStoreContext::kCurrentKeyForm}}) {
      CheckBand(*item, flags, false);
      CheckBand(*item, flags, true);
    }
    ReadDescriptions(*item);
  }
  return 0;
}
