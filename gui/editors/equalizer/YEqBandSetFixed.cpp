/*
 * Stores a band set whose count is fixed by its view. Loading writes into the existing band
 * objects, so parameters bound to their fields stay valid.
 */
#include <algorithm>

#include "gui/editors/equalizer/YEqBandSet.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

std::int32_t YEqBandSet::StoreFixedBands(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    // Without this, repeated saves would pile up children.
    item.RemoveAllSubItems();
    for (const std::unique_ptr<YEqBand>& band : Bands) band->Store(context.WithItem(item.AddSubItem("point")));
    return GetCount();
  }
  std::int32_t read = 0;
  YSubItemIterator children;
  for (children.Begin(&item, "point"); read < GetCount() && children.Next(); ++read) {
    (*this)[read].Store(context.WithItem(children.GetCurrent()));
  }
  // With eight bands and five children, bands 5 to 7 are switched off but keep their other
  // settings; X and Y are limited for all eight.
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    YEqBand& band = (*this)[i];
    if (i >= read) band.Enabled = false;
    band.X = std::max(std::min(band.X, MaxX), MinX);
    band.Y = std::max(std::min(band.Y, MaxY), MinY);
  }
  return read;
}
