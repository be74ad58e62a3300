#include "gui/editors/equalizer/StoreBandKeys.h"

#include <cmath>

#include "dsp/filters/BandWidth.h"
#include "gui/editors/equalizer/StoreFlagArray.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

void StoreBandQ(const YStoreContext& context, double& width) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    const double q = BandWidthToQ(width);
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
