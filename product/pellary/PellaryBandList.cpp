/*
 * Saves bands as child items and loads them back in two ways: one rebuilds the list from the
 * children, the other reads into the bands already there and leaves their number alone. Both loads
 * end by clamping the bands through a scope guard. Saving returns before the guard is made, so
 * writing never alters a band.
 */
#include "product/pellary/PellaryBandList.h"

#include <algorithm>
#include <memory>

#include "storage/store/YStoreContext.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

struct PellaryBandList::ClampOnExit {
  PellaryBandList& list;
  ~ClampOnExit() { list.ClampBands(); }
};

void PellaryBandList::Store(const YStoreContext& context) {
  if (context.IsSaving()) {
    StoreItems(context, Bands, "point", true);
    return;
  }
  const ClampOnExit clamp{*this};
  StoreItems(context, Bands, "point", true);
}

void PellaryBandList::StoreItems(const YStoreContext& context, YOwnedPointerArray<PellaryBand>& list,
                                 const YString& name, bool clearFirst) {
  if (context.IsSaving()) {
    for (PellaryBand* band : list) band->Store(context.WithItem(context.item->AddSubItem(name)));
    return;
  }
  if (clearFirst) list.Clear();
  YSubItemIterator children;
  for (children.Begin(context.item, name); children.Next();) {
    // Owned here until Append has returned, so a throw from Store or Append still destroys the
    // band.
    auto band = std::make_unique<PellaryBand>();
    band->Store(context.WithItem(children.GetCurrent()));
    list.Append(band.get());
    band.release();
  }
}

void PellaryBandList::StoreKeepingCount(const YStoreContext& context) {
  if (context.IsSaving()) {
    StorePoints(context, "point");
    return;
  }
  const ClampOnExit clamp{*this};
  // With 8 bands and 3 children this gives 3, and bands 3 to 7 are switched off.
  const std::int32_t loaded = StorePoints(context, "point");
  for (std::int32_t i = loaded; i < Bands.GetCount(); ++i) Bands[i]->Enabled = false;
}

std::int32_t PellaryBandList::StorePoints(const YStoreContext& context, const YString& name) {
  if (context.IsSaving()) {
    context.item->RemoveSubItems();
    for (PellaryBand* band : Bands) band->Store(context.WithItem(context.item->AddSubItem(name)));
    return Bands.GetCount();
  }
  std::int32_t k = 0;
  YSubItemIterator children;
  // The count is tested before Next, so no child is fetched once every band is filled.
  for (children.Begin(context.item, name); k < Bands.GetCount() && children.Next(); ++k) {
    Bands[k]->Store(context.WithItem(children.GetCurrent()));
  }
  return k;
}

void PellaryBandList::ClampBands() noexcept {
  for (PellaryBand* band : Bands) {
    // The lower bound is applied last, so it wins in a range whose bounds cross.
    band->X = std::max(MinX, std::min(MaxX, band->X));
    band->Y = std::max(MinY, std::min(MaxY, band->Y));
    // Filters are built from the processing values, which must therefore follow the clamped X and
    // Y.
    band->RefreshProcessingValues();
  }
}
