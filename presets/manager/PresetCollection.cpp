#include "presets/manager/PresetCollection.h"

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "presets/manager/PresetCollectionWalk.h"
#include "storage/tree/YXMLItem.h"

namespace {

const YHashedName& NameKey() {
  static const YHashedName key("name");
  return key;
}

// Moves the contents of every sub-folder of the exchange folder into it, in their order, and
// frees the emptied sub-folders; deeper folders come up first and go in later passes.
bool FlattenExchangeFolder(YXMLItem& root) {
  YVariant exchangeName;
  exchangeName.SetString(YString::Literal("ONLINE EXCHANGE"));
  YXMLItem* exchange = root.FindSubItemByAttribute(YString::Literal("Directory"), YHashedName("Name"), exchangeName);
  if (exchange == nullptr) return false;
  bool dissolved = false;
  for (YXMLItem* folder = exchange->FindSubItem(YString::Literal("Directory")); folder != nullptr;
       folder = exchange->FindSubItem(YString::Literal("Directory"))) {
    while (YXMLItem* moved = folder->GetFirstSubItem()) {
      folder->RemoveSubItem(moved, true);
      exchange->AppendSubItem(moved);
    }
    exchange->RemoveSubItem(folder, false);
    dissolved = true;
  }
  return dissolved;
}

void PackOne(YXMLItem& item) {
  const YString name = item.GetAttributeString(NameKey(), YString());
  const YString info = item.GetAttributeString(YHashedName("info"), YString());
  const bool favourite = item.GetAttributes().Find(YHashedName("Favourite")) != nullptr;
  const bool exchangeIndex = item.GetAttributes().Find(YHashedName("ExchangeIndex")) != nullptr;
  YMemoryStream stream;
  item.SaveToStream(stream, false);
  item.Clear();
  YVariant value;
  value.SetString(name);
  item.SetAttribute(NameKey(), value);
  if (!info.IsEmpty()) {
    value.SetString(info);
    item.SetAttribute(YHashedName("info"), value);
  }
  value.SetInt8(1);
  item.SetAttribute(YHashedName("compressed"), value);
  if (favourite) item.SetAttribute(YHashedName("Favourite"), value);
  if (exchangeIndex) {
    value.SetInt32(0);
    item.SetAttribute(YHashedName("ExchangeIndex"), value);
  }
  item.SetValueBuffer(stream.GetData(), stream.GetSize(), true);
}

}  // namespace

void CheckCollectionDepth(const YXMLItem& root) {
  // The walk raises past the limit; it changes nothing.
  WalkCollection(const_cast<YXMLItem&>(root), [](YXMLItem&) { return kWalkDescend; });
}

std::int32_t PackPresetCollection(YXMLItem& root) {
  std::int32_t changes = FlattenExchangeFolder(root) ? 1 : 0;
  const bool complete = WalkCollection(root, [&changes](YXMLItem& item) {
    if (item.GetName().CompareNoCase(YString::Literal("preset")) != 0) return kWalkDescend;
    if (item.GetAttributes().Find(NameKey()) == nullptr) {
      if (item.GetAttributeCount() != 0 || item.GetSubItemCount() != 0) return kWalkStop;
      // Left behind by a refused store.
      item.Delete();
      return kWalkRemoved;
    }
    if (item.GetAttributes().Find(YHashedName("compressed")) != nullptr) return kWalkSkip;
    PackOne(item);
    ++changes;
    return kWalkSkip;
  });
  return complete ? changes : 0;
}

void UnpackPresetItem(const YXMLItem& item, YXMLItem& tree) {
  if (item.GetAttributes().Find(YHashedName("compressed")) == nullptr) {
    tree.Assign(item);
    return;
  }
  YMemoryStream stream;
  item.WriteValueToStream(stream, true);
  tree.LoadFromStreamChecked(stream);
  CheckCollectionDepth(tree);
}

void CopySharedAttributes(const YXMLItem& item, YXMLItem& tree) {
  const YXMLItem* folder = item.GetParent();
  for (std::int32_t i = 0; i <= 99; ++i) {
    YString name = YString::Literal("SharedAttribute");
    name.Append(FormatInteger(i, 10, 0, u' '));
    const YHashedName key(name);
    const YXMLAttribute* found = item.GetAttributes().Find(key);
    if (found == nullptr && folder != nullptr) found = folder->GetAttributes().Find(key);
    if (found == nullptr) return;
    tree.SetAttribute(key, found->GetValue());
  }
}
