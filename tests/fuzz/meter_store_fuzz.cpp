// Meter settings come from host chunks and presets inside the modulation host's settings: whatever
// tree a load meets, it either loads or raises a YException that leaves the meters as they were;
// a loaded alpha is a number within 0..1 and saving again gives a tree that loads to the same.
#include <cmath>
#include <cstdint>

#include "foundation/system/YException.h"
#include "modulation/meters/YMeter.h"
#include "modulation/modulators/YModulationHost.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

struct Meters {
  Meters() : left(YString("Out L")), bars(YString("In")) {
    host.InUse = true;
    host.AddMeter(left);
    host.AddMeter(bars);
  }
  void Save(YXMLItem& item) { host.Store(YStoreContext{YStoreContext::kSaving, &item}); }
  YModulationHost host;
  YMeter left;
  YMeterBase bars;
};

void LoadInto(Meters& meters, YXMLItem& item) {
  YXMLItem before("Meters");
  meters.Save(before);
  try {
    meters.host.Store(YStoreContext{0, &item});
  } catch (const YException&) {
    YXMLItem after("Meters");
    meters.Save(after);
    FuzzCheck(before.Compare(after) == 0);
    return;
  }
  FuzzCheck(std::isfinite(meters.left.Alpha) && meters.left.Alpha >= 0.0f && meters.left.Alpha <= 1.0f);
  YXMLItem saved("Meters");
  meters.Save(saved);
  Meters again;
  again.host.Store(YStoreContext{0, &saved});
  YXMLItem resaved("Meters");
  again.Save(resaved);
  FuzzCheck(resaved.Compare(saved) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Meters meters;
  return CheckFuzzTreeItems(data, size, [&](YXMLItem& item) { LoadInto(meters, item); });
}
