/*
 * Ties a list value to the parameter's posting and storage. Edits arrive as positions and are
 * posted only when the index changes. Store uses the parameter's own key and also reads the legacy
 * forms, while StoreItem uses the caller's key as it stands; both finish a load through
 * Value.Assign, which holds the index to the list.
 */
#include "plugin/parameters/YEnumParameter.h"

#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

void YEnumParameter::SetupEnumParameter(YParameterOwner* plugin, const YString& name, const YString& shortName,
                                        const YString& help, std::int32_t index) {
  SetNames(plugin, name, shortName, help);
  SetFlags(Stepped, true);
  *Value.Target = index;
  Value.Changed = true;
  // The index was written straight to the target, so it is limited here, against items that must
  // already be set.
  Value.Clamp();
  Value.Default = index;
  Value.ListFlags = static_cast<std::uint8_t>((Value.ListFlags & 0xE0) | 0x15);
}

bool YEnumParameter::SetNormalized(double x) {
  const std::int32_t index = Value.IndexFor(x);
  // Many positions select the same item; moving among them posts nothing.
  if (index == Value.Get()) return false;
  Value.Assign(index);
  PostValueChanged();
  return true;
}

void YEnumParameter::WriteItem(YXMLItem& item, const YString& key, bool byName) const {
  YVariant stored;
  if (byName) {
    stored.SetString(Value.GetItemName(Value.Get()));
  } else {
    stored.SetInt32(Value.Get());
  }
  item.SetAttribute(key, stored);
}

void YEnumParameter::Store(const YStoreContext& context, bool generic) {
  YString key;
  if (!GetStoreKey(context, generic, key)) return;
  const bool byName = (Value.ListFlags & YListValue::StoreAsName) != 0;
  if (context.IsSaving()) {
    // The bound variable may hold an index outside the list; it is limited before it is compared
    // or used to look up a name.
    Value.Clamp();
    if (!generic && Value.Get() == Value.Default) return;
    WriteItem(*context.item, key, byName);
    return;
  }
  const bool currentForm = (context.flags & YStoreContext::kCurrentKeyForm) != 0;
  std::int32_t index = Value.Default;
  YString nameKey = key;
  // For a legacy key "Mode" the name is sought under "ModeEnum"; failing that, the index is read
  // from "Mode". In the current form a missing name leaves the default.
  if (!currentForm) nameKey.Append(YString("Enum"));
  if (byName && context.item->HasAttribute(nameKey)) {
    // An unknown name gives -1, which the clamp below makes item 0.
    index = Value.FindItem(context.item->GetAttribute().AsString());
  } else if (!byName || !currentForm) {
    StoreInt32(context, key, index, Value.Default);
  }
  Value.Assign(index);
}

void YEnumParameter::StoreItem(const YStoreContext& context, const YString& key) {
  const bool byName = (Value.ListFlags & YListValue::StoreAsName) != 0;
  if (context.IsSaving()) {
    if (Value.Get() != Value.Default) WriteItem(*context.item, key, byName);
    return;
  }
  std::int32_t index = Value.Default;
  if (byName) {
    // An unknown name gives -1, which the clamp of Assign makes item 0.
    if (context.item->HasAttribute(key)) index = Value.FindItem(context.item->GetAttribute().AsString());
  } else {
    StoreInt32(context, key, index, Value.Default);
  }
  Value.Assign(index);
  // Posted even when the loaded index equals the old one; Store makes no such call.
  PostValueChanged();
}
