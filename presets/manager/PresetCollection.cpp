#include "presets/manager/PresetCollection.h"

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "presets/manager/PresetCollectionWalk.h"
#include "storage/streams/DeflateBlock.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The keys of a packed preset, hashed once.
struct PackedKeys {
  YHashedName name{"name"};
  YHashedName info{"info"};
  YHashedName compressed{"compressed"};
  YHashedName favourite{"Favourite"};
  YHashedName exchangeIndex{"ExchangeIndex"};
  YHashedName weight{"Probability"};
};

const PackedKeys& Keys() {
  static const PackedKeys keys;
  return keys;
}

const YHashedName& NameKey() { return Keys().name; }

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

// The item's bytes go through the caller's scratch stream, which keeps its storage.
void PackOne(YXMLItem& item, YMemoryStream& scratch) {
  const PackedKeys& keys = Keys();
  const YString name = item.GetAttributeString(keys.name, YString());
  const YString info = item.GetAttributeString(keys.info, YString());
  const bool favourite = item.GetAttributes().Find(keys.favourite) != nullptr;
  const bool exchangeIndex = item.GetAttributes().Find(keys.exchangeIndex) != nullptr;
  // The randomizer reads a preset's weight from the packed item.
  const YXMLAttribute* weightFound = item.GetAttributes().Find(keys.weight);
  const bool weighted = weightFound != nullptr;
  YVariant weight;
  if (weighted) weight = weightFound->GetValue();
  scratch.Seek(0, 0);
  item.SaveToStream(scratch, false);
  const std::int64_t length = scratch.GetPosition();
  item.Clear();
  item.SetAttributeString(keys.name, name);
  if (!info.IsEmpty()) item.SetAttributeString(keys.info, info);
  YVariant value;
  value.SetInt8(1);
  item.SetAttribute(keys.compressed, value);
  if (favourite) item.SetAttribute(keys.favourite, value);
  if (exchangeIndex) {
    value.SetInt32(0);
    item.SetAttribute(keys.exchangeIndex, value);
  }
  if (weighted) item.SetAttribute(keys.weight, weight);
  // A preset is small: a window fitted to it packs it faster than the full one.
  item.GetValue().SetCompressedBuffer(DeflateBlock(scratch.GetData(), length));
}

}  // namespace

void CheckCollectionDepth(const YXMLItem& root) {
  // The walk raises past the limit; it changes nothing.
  WalkCollection(const_cast<YXMLItem&>(root), [](YXMLItem&) { return kWalkDescend; });
}

std::int32_t PackPresetCollection(YXMLItem& root) {
  std::int32_t changes = FlattenExchangeFolder(root) ? 1 : 0;
  YMemoryStream scratch;
  const bool complete = WalkCollection(root, [&changes, &scratch](YXMLItem& item) {
    if (item.GetName().CompareNoCase(YString::Literal("preset")) != 0) return kWalkDescend;
    if (item.GetAttributes().Find(NameKey()) == nullptr) {
      if (item.GetAttributeCount() != 0 || item.GetSubItemCount() != 0) return kWalkStop;
      // Left behind by a refused store.
      item.Delete();
      return kWalkRemoved;
    }
    if (item.GetAttributes().Find(Keys().compressed) != nullptr) return kWalkSkip;
    PackOne(item, scratch);
    ++changes;
    return kWalkSkip;
  });
  return complete ? changes : 0;
}

void UnpackPresetItem(const YXMLItem& item, YXMLItem& tree) {
  if (item.GetAttributes().Find(Keys().compressed) == nullptr) {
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
