/*
 * Names a parameter, registers it with its plug-in and builds the keys its value and modulation
 * are stored under. The keys come from the short name, so SetNames has to run before a store.
 * GetStoreKey decides whether the value is stored and asks GetKeyText for the key, and
 * StoreModulation uses the same text for its own item. Slots are made on first request, and the
 * control may be null.
 */
#include "plugin/parameters/YParameter.h"

#include <algorithm>
#include <string>

#include "foundation/containers/YArray.h"
#include "storage/store/YStorableObject.h"
#include "plugin/parameters/YParameterOwner.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/tree/YXMLItem.h"
#include "values/editing/YParameterControl.h"

namespace {

// What a generic key drops at both ends of a short name.
bool IsInstanceNumber(char16_t unit) { return unit <= 32 || (unit >= u'0' && unit <= u'9'); }

// The prefix and the short name in one text: a save spells the key of every stored parameter, and
// most fit inline, put together once on the stack.
YString KeyOf(const char* prefix, const YTinyString& name) {
  const auto prefixLength = static_cast<std::int32_t>(std::char_traits<char>::length(prefix));
  const std::int32_t length = name.GetLength();
  // A longer key would overrun the stack array below, which holds exactly kInlineLimit units.
  if (prefixLength + length > YString::kInlineLimit) {
    YString key = YString::Literal(prefix);
    key.Append(YString(name));
    return key;
  }
  char16_t units[YString::kInlineLimit];
  for (std::int32_t i = 0; i < prefixLength; ++i) units[i] = static_cast<unsigned char>(prefix[i]);
  // The name is held either as bytes or as 16-bit units. Going through unsigned char keeps a byte
  // such as 0xE9 at 0x00E9; a signed char would widen it to 0xFFE9.
  if (const char* bytes = name.GetBorrowedText()) {
    for (std::int32_t i = 0; i < length; ++i) units[prefixLength + i] = static_cast<unsigned char>(bytes[i]);
  } else {
    std::copy_n(name.GetUnits(), length, units + prefixLength);
  }
  return YString::FromUnits(units, prefixLength + length);
}

}  // namespace

YParameter::~YParameter() {
  if (slots == nullptr) return;
  // The filled records first, in order; then whatever the others still hold, from the last.
  for (std::int32_t k = 0; k < kSlotCount; ++k) {
    Slot& slot = slots[k];
    if (slot.Index == -1) continue;
    // The index goes first, so the slot already reads as unfilled while its object is released.
    slot.Index = -1;
    slot.Holder.Clear();
  }
  for (std::int32_t k = kSlotCount - 1; k >= 0; --k) slots[k].Holder.Clear();
}

YParameter::Slot& YParameter::GetSlot(std::int32_t index) {
  // Checked before the array is made, so a bad index allocates nothing. The array is never
  // replaced, so a returned reference holds until the parameter is destroyed.
  if (index < 0 || index >= kSlotCount) ThrowIndexOutOfRange();
  if (slots == nullptr) slots = std::make_unique<Slot[]>(kSlotCount);
  return slots[index];
}

YString YParameter::GetName(bool hostForm) const {
  return YString(hostForm && HasFlags(UseHostName) ? HostName : Name);
}

bool YParameter::UpdateControl() {
  if (Control == nullptr) return false;
  Control->SetEnabled(HasFlags(Enabled));
  return Control->SetVisible((ViewFlags & Visible) != 0);
}

void YParameter::SetNames(YParameterOwner* plugin, const YString& name, const YString& shortName,
                          const YString& help) {
  // The "~" itself is not kept as a short name. Stored is not set again by a later call with an
  // ordinary short name.
  if (shortName.GetLength() == 1 && shortName[0] == u'~') {
    Name = name;
    SetFlags(Stored, false);
  } else if (!name.IsEmpty()) {
    Name = name;
    ShortName = shortName.IsEmpty() ? name : shortName;
  }
  HelpText = help;
  // Comes after the names, so the owner receives a parameter that already has them. A call without
  // a plug-in leaves an earlier Plugin in place.
  if (plugin != nullptr) {
    Plugin = plugin;
    plugin->AppendParameter(this);
  }
}

void YParameter::PrefixName(YString prefix) {
  if (UnprefixedName.IsEmpty()) UnprefixedName = Name;
  Name = YString::AppendWithDash(prefix, YString(Name));
}

YString YParameter::GetKeyText(bool currentForm, bool generic) const {
  if (!generic || (ViewFlags & GenericKey) == 0) return KeyOf(currentForm ? "#" : "parameter", ShortName);
  YString key = currentForm ? YString("#") : YString("parameter");
  const std::int32_t length = ShortName.GetLength();
  // The short name "2Freq 10" gives first = 1 and end = 5, so the current key is "#Freq". A name
  // of digits alone leaves just the prefix.
  std::int32_t first = 0;
  while (first < length && IsInstanceNumber(ShortName[first])) ++first;
  std::int32_t end = length;
  while (end > first && IsInstanceNumber(ShortName[end - 1])) --end;
  YString full = key;
  full.Append(YString(ShortName));
  key.Append(YString(ShortName).Mid(first, end - first));
  // The kept characters come from the whole unreduced key, prefix included.
  const std::int32_t fullLength = full.GetLength();
  // For "Freq12" both flags together give back "#Freq12", and KeepLastCharacter alone gives
  // "#Freq2". Only the second-last character needs a length test, because the prefix always
  // supplies at least one.
  if (HasFlags(KeepSecondLastCharacter) && fullLength >= 2) key.Append(full[fullLength - 2]);
  if (HasFlags(KeepLastCharacter)) key.Append(full[fullLength - 1]);
  return key;
}

bool YParameter::GetStoreKey(const YStoreContext& context, bool generic, YString& key) const {
  if (!HasFlags(Stored)) return false;
  if (!HasFlags(InPresets) && IsInPresetTree(*context.item)) return false;
  key = GetKeyText(context.IsSaving() || (context.flags & YStoreContext::kCurrentKeyForm) != 0, generic);
  return true;
}

void YParameter::StoreModulation(const YStoreContext& context, bool generic) {
  YStorableObject* modulation = GetModulation();
  if (modulation == nullptr) return;
  YString name("MOD");
  name.Append(GetKeyText(true, generic));
  // The item must exist before the modulation can store into it, so it is made first and dropped
  // below if it has neither attributes nor sub-items.
  YXMLItem* item = context.item->GetOrAddSubItem(name);
  modulation->Store(context.WithItem(item));
  if (item->GetAttributeCount() == 0 && item->GetSubItemCount() == 0) context.item->RemoveSubItem(item, false);
}
