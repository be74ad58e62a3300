#include "product/pellary/PellaryBandList.h"

#include <algorithm>
#include <memory>

#include "storage/store/YStoreContext.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

void PellaryBandList::Store(const YStoreContext& context) {
  if (context.IsSaving()) {
    StoreItems(context, Bands, "point", true);
    return;
  }
  // Also on the way out of a failed load, for the bands it kept.
  struct ClampOnExit {
    PellaryBandList& list;
    ~ClampOnExit() { list.ClampBands(); }
  } clamp{*this};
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
    auto band = std::make_unique<PellaryBand>();
    band->Store(context.WithItem(children.GetCurrent()));
    list.Append(band.get());
    band.release();
  }
}

void PellaryBandList::ClampBands() noexcept {
  for (PellaryBand* band : Bands) {
    // The lower bound is applied last, so it wins in a range whose bounds cross.
    band->X = std::max(MinX, std::min(MaxX, band->X));
    band->Y = std::max(MinY, std::min(MaxY, band->Y));
    band->RefreshProcessingValues();
  }
}
