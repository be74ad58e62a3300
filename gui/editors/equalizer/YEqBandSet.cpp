#include "gui/editors/equalizer/YEqBandSet.h"

#include <algorithm>

#include "storage/tree/YXMLItem.h"

namespace {

// The upper bound first, so that a range whose bounds cross gives its minimum.
double Hold(double value, double minimum, double maximum) { return std::max(std::min(value, maximum), minimum); }

}  // namespace

YEqBand& YEqBandSet::Add(std::unique_ptr<YEqBand> band) {
  Bands.push_back(std::move(band));
  return *Bands.back();
}

void YEqBandSet::Store(const YStoreContext& context) {
  StoreBands(context, YString::Literal("point"), true);
  if (context.IsSaving()) return;
  for (const std::unique_ptr<YEqBand>& band : Bands) {
    band->X = Hold(band->X, MinX, MaxX);
    band->Y = Hold(band->Y, MinY, MaxY);
  }
}

void YEqBandSet::StoreBands(const YStoreContext& context, const YString& itemName, bool clear) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    for (const std::unique_ptr<YEqBand>& band : Bands) band->Store(context.WithItem(item.AddSubItem(itemName)));
    return;
  }
  if (clear) {
    Bands.clear();
    Bands.shrink_to_fit();
  }
  for (YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(itemName) != 0) continue;
    auto band = std::make_unique<YEqBand>();
    // A failing band goes with its unique pointer; those before it stay.
    band->Store(context.WithItem(child));
    Bands.push_back(std::move(band));
  }
}
