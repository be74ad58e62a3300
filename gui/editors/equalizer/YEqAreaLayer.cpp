#include "gui/editors/equalizer/YEqAreaLayer.h"

#include "foundation/threads/YLocker.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

void YEqAreaLayer::Store(const YStoreContext& context) {
  YLocker locker(&Lock);
  if (context.IsSaving()) {
    // The item is the layer's: a reused one must not keep areas or settings of an earlier save
    // (a setting at its default is not written, so a stale one would load back).
    context.item->ClearAttributes();
    context.item->RemoveAllSubItems();
  }
  StoreAreaList(context, YString::Literal("Item"), true);
  StoreInt32(context, "RowHeight", RowHeight, kDefaultRowHeight);
  // Against off, not against the new layer's MaximizeRows: an absent key loads off.
  StoreBool(context, "FromTop", FromTop, false);
  StoreBool(context, "InvertRows", InvertRows, false);
  StoreBool(context, "MaximizeRows", MaximizeRows, false);
  StoreDouble(context, "Alpha", Alpha, 0.5);
  StoreDouble(context, "BorderAlpha", BorderAlpha, 1.0);
}

void YEqAreaLayer::StoreAreaList(const YStoreContext& context, const YString& itemName, bool clear) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    for (const std::unique_ptr<YEqArea>& area : Areas) area->Store(context.WithItem(item.AddSubItem(itemName)));
    return;
  }
  if (clear) Areas.clear();
  for (YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(itemName) != 0) continue;
    auto area = std::make_unique<YEqArea>();
    area->Store(context.WithItem(child));
    Areas.push_back(std::move(area));
  }
}
