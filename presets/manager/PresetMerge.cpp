/*
 * Merges one tree of presets and folders into another, level by level. At each level the presets
 * are handled first, matched by a key taken from their name or content, and then folders are
 * matched by name. A matched folder is merged recursively, while an unmatched one is copied whole.
 * Changes are made directly in the destination, so an exception part of the way through leaves
 * what was merged before it. With an exchange index of zero or more, the merged presets are also
 * stamped with it.
 */
#include "presets/manager/PresetMerge.h"

#include "foundation/containers/YHashTable.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "presets/manager/PresetCollectionWalk.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

namespace {

struct MergeKeys {
  // Presets carry their name in "name" and folders in "Name", so the two keys are kept apart.
  YHashedName name{YString::Literal("name")};
  YHashedName folderName{YString::Literal("Name")};
  YHashedName compressed{YString::Literal("compressed")};
  YHashedName exchangeIndex{YString::Literal("ExchangeIndex")};
  YString exchangeIndexText = YString::Literal("ExchangeIndex");
  YString preset = YString::Literal("preset");
  YString directory = YString::Literal("Directory");
};

const MergeKeys& MergeKeyNames() {
  // Built on the first call and shared from then on, so the names are not hashed again for each
  // item.
  static const MergeKeys keys;
  return keys;
}

// Items of one destination level by key; the items belong to the tree, never to the table.
class ItemTable {
 public:
  explicit ItemTable(std::int32_t expected) {
    // Small levels keep the table's default size; a level of 100 items asks for 25.
    if (expected > 16) table.Resize(expected / 4);
  }
  ~ItemTable() { table.Clear(true, true); }
  ItemTable(const ItemTable&) = delete;
  ItemTable& operator=(const ItemTable&) = delete;

  void Insert(const YString& key, YXMLItem* item) { table.Insert(key, item); }
  YXMLItem* Find(const YString& key) const { return table.Find(key); }

 private:
  YHashTable<YString, YXMLItem*> table;
};

void SetExchangeIndex(YXMLItem& preset, std::int32_t index) {
  YVariant value;
  value.SetInt32(index);
  preset.SetAttribute(MergeKeyNames().exchangeIndex, value);
}

YXMLItem& AppendCopy(YXMLItem& destination, const YXMLItem& incoming) {
  YXMLItem* made = YXMLItem::AllocateXMLItem(incoming.GetName());
  destination.AppendSubItem(made);
  made->Assign(incoming);
  return *made;
}

// Only the value of a packed preset travels: the matched preset keeps its name, information and
// favourite mark.
void ReplacePreset(YXMLItem& matched, const YXMLItem& incoming) {
  // A plain preset replaces the matched one completely, its attributes included.
  if (incoming.GetAttributes().Find(MergeKeyNames().compressed) == nullptr) {
    matched.Assign(incoming);
    return;
  }
  // The matched preset may hold its settings as plain children, which must not remain beside the
  // packed value. The "compressed" attribute set below is what makes a later recall unpack that
  // value.
  matched.RemoveAllSubItems();
  YVariant one;
  one.SetInt8(1);
  matched.SetAttribute(MergeKeyNames().compressed, one);
  matched.GetValue() = incoming.GetValue();
}

// The table covers only the presets the destination held at the start. Two incoming presets with
// the same new key are therefore both appended, and neither replaces the other. In any mode but
// Replace nothing is looked up and all are appended. The count includes replaced and appended
// presets alike.
std::int32_t MergePresets(YXMLItem& destination, YXMLItem& source, std::int32_t exchangeIndex,
                          PresetMergeMode mode) {
  ItemTable keys(destination.GetSubItemCount());
  YSubItemIterator presets;
  for (presets.Begin(&destination, MergeKeyNames().preset); presets.Next();) {
    keys.Insert(GetPresetMergeKey(*presets.GetCurrent()), presets.GetCurrent());
  }
  std::int32_t count = 0;
  for (presets.Begin(&source, MergeKeyNames().preset); presets.Next();) {
    const YXMLItem& incoming = *presets.GetCurrent();
    const YString key = GetPresetMergeKey(incoming);
    YXMLItem* matched = mode == PresetMergeMode::Replace ? keys.Find(key) : nullptr;
    YXMLItem* changed = matched;
    if (matched != nullptr) {
      ReplacePreset(*matched, incoming);
    } else {
      changed = &AppendCopy(destination, incoming);
    }
    if (exchangeIndex >= 0) SetExchangeIndex(*changed, exchangeIndex);
    ++count;
  }
  return count;
}

// The mode affects presets only: folders with matching names are joined in every mode. The depth
// is checked before anything on the level changes, which also bounds the recursion.
std::int32_t MergeLevel(YXMLItem& destination, YXMLItem& source, std::int32_t exchangeIndex, PresetMergeMode mode,
                        bool groupByKeyword, std::int32_t depth) {
  if (depth > kMaxCollectionDepth) ThrowCollectionTooDeep();
  std::int32_t count = MergePresets(destination, source, exchangeIndex, mode);

  ItemTable names(destination.GetSubItemCount());
  YSubItemIterator folders;
  for (folders.Begin(&destination, MergeKeyNames().directory); folders.Next();) {
    YXMLItem* folder = folders.GetCurrent();
    names.Insert(folder->GetRequiredAttribute(MergeKeyNames().folderName).AsString(), folder);
  }
  for (folders.Begin(&source, MergeKeyNames().directory); folders.Next();) {
    YXMLItem& incoming = *folders.GetCurrent();
    YString name = incoming.GetRequiredAttribute(MergeKeyNames().folderName).AsString();
    if (groupByKeyword) {
      name = GroupedFolderName(name);
      // The new name is written into the source folder itself, so that a copy made below carries
      // it. The caller's source tree is changed by this.
      incoming.SetAttributeString(MergeKeyNames().folderName, name);
    }
    if (YXMLItem* matched = names.Find(name)) {
      count += MergeLevel(*matched, incoming, exchangeIndex, mode, groupByKeyword, depth + 1);
      continue;
    }
    // Checked before copying, so a folder that is nested too deeply never gets into the
    // destination.
    CheckCollectionDepth(incoming);
    YXMLItem& added = AppendCopy(destination, incoming);
    if (exchangeIndex < 0) {
      count += added.CountSubItems(MergeKeyNames().preset);
    } else {
      count += StampExchangeIndex(added, FormatInteger(exchangeIndex, 10, 0, u' '));
    }
  }
  return count;
}

}  // namespace

const char* CannotMergeNamelessMessage() { return "Cannot merge presets without names."; }

// Gives a nameless preset an identity from its content. A packed one uses its value text.
// Otherwise the attributes are joined in order, so a="1" and b="2" give "a=1;b=2;", and the same
// attributes in another order give a different key. Children are not part of the key, so a preset
// that has them raises.
YString GetPresetContentKey(const YXMLItem& preset) {
  if (preset.GetSubItemCount() != 0) throw YException(YString::Literal(CannotMergeNamelessMessage()));
  const YXMLAttribute* compressed = preset.GetAttributes().Find(MergeKeyNames().compressed);
  if (!preset.GetValue().IsEmpty() && compressed != nullptr && compressed->GetValue().AsInt32() != 0) {
    return preset.GetValue().AsString();
  }
  YString key;
  for (const YXMLAttribute* attribute = preset.GetAttributes().GetFirst(); attribute != nullptr;
       attribute = attribute->GetNext()) {
    const YString name(attribute->GetName().GetText());
    // The stamp is left out so that a preset stamped by an earlier merge still matches its
    // unstamped source.
    if (name.CompareNoCase(MergeKeyNames().exchangeIndexText) == 0) continue;
    key.Append(name);
    key.Append(YString::Literal("="));
    key.Append(attribute->GetValue().AsString());
    key.Append(YString::Literal(";"));
  }
  return key;
}

YString GetPresetMergeKey(const YXMLItem& preset) {
  if (const YXMLAttribute* name = preset.GetAttributes().Find(MergeKeyNames().name)) return name->GetValue().AsString();
  return GetPresetContentKey(preset);
}

// Writes the index as text, whereas SetExchangeIndex stores an integer. Returns the number of
// presets stamped, which MergeLevel adds to its total.
std::int32_t StampExchangeIndex(YXMLItem& folder, const YString& indexText) {
  YVariant text;
  text.SetString(indexText);
  std::int32_t count = 0;
  // Only folders are entered: presets and other items keep their children as they are.
  const auto stamp = [&](YXMLItem& item) {
    if (item.GetName().CompareNoCase(MergeKeyNames().preset) == 0) {
      item.SetAttribute(MergeKeyNames().exchangeIndex, text);
      ++count;
      return kWalkSkip;
    }
    return item.GetName().CompareNoCase(MergeKeyNames().directory) == 0 ? kWalkDescend : kWalkSkip;
  };
  WalkCollection(folder, stamp);
  return count;
}

YString GroupedFolderName(const YString& name) {
  static const char* const kGroups[][2] = {
      {"drum", "Drums"},      {"arp", "Arp"},       {"bass", "Bass"},   {"fx", "FX"},         {"effect", "FX"},
      {"pad", "Pad"},         {"lead", "Lead"},     {"key", "Keyboards"}, {"organ", "Organ"}, {"bell", "Bells"},
      {"perc", "Percussive"}, {"pluck", "Pluck"},   {"syn", "Synth"},   {"brass", "Brass"},   {"gato", "Gator"},
      {"seq", "Sequences"},   {"dron", "Drones"},   {"string", "Strings"}};
  // The first keyword found anywhere in the name decides, in table order and regardless of case.
  // "Synth Bass" becomes "Bass" because "bass" comes before "syn", and "Harp" becomes "Arp". A
  // name without any keyword is returned unchanged.
  for (const auto& [keyword, category] : kGroups) {
    if (name.FindNoCase(YString::Literal(keyword)) >= 0) return YString::Literal(category);
  }
  return name;
}

std::int32_t MergePresetFolder(YXMLItem& destination, YXMLItem& source, std::int32_t exchangeIndex,
                               PresetMergeMode mode, bool groupByKeyword) {
  // The top level counts as depth 1, and each matched folder adds one.
  return MergeLevel(destination, source, exchangeIndex, mode, groupByKeyword, 1);
}
