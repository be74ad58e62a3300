#include "gui/editors/equalizer/StoreBandKeys.h"

#include <cmath>

#include "dsp/filters/BandWidth.h"
#include "gui/editors/equalizer/StoreFlagArray.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// The Q of a width, nudged by a few units of its last place to one that loads as exactly this
// width again where there is one: the formula and its inverse round, and a state that is loaded
// and saved again must keep its bytes.
double StoredQFor(double width) {
  const double q = BandWidthToQ(width);
  double up = q;
  double down = q;
  for (int step = 0; step < 64; ++step) {
    if (BandQToWidth(up) == width) return up;
    if (BandQToWidth(down) == width) return down;
    up = std::nextafter(up, HUGE_VAL);
    down = std::nextafter(down, -HUGE_VAL);
  }
  return q;
}

}  // namespace

void StoreBandQ(const YStoreContext& context, double& width) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    const double q = StoredQFor(width);
    if (std::fabs(q - DefaultBandQ) > 1e-5) {
      YVariant value;
      value.SetDouble(q);
      item.SetAttribute("q", value);
    }
    return;
  }
  const double q = item.HasAttribute("q") ? item.GetAttribute().AsDouble() : DefaultBandQ;
  width = std::isfinite(q) ? BandQToWidth(q) : DefaultBandWidth;
}

void StoreHarmonicSwitches(const YStoreContext& context, bool* switches, std::int32_t count) {
  YXMLItem& item = *context.item;
  YXMLItem* child = nullptr;
  if (context.IsSaving()) {
    child = item.GetOrAddSubItem("Harmonics");
  } else if (item.HasSubItem("Harmonics")) {
    child = item.GetSubItem();
  } else {
    return;
  }
  StoreFlagArray(context.WithItem(child), "Item", switches, count, 0, true);
  if (child->GetAttributeCount() == 0 && child->GetSubItemCount() == 0) item.RemoveSubItem(child, false);
}
