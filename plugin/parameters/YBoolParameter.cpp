/*
 * Keeps a switch's state in the bound bool and moves it through set-up, edits and storage. An edit
 * goes from SetNormalized to SetState, which writes and posts, and then to NotifyApplied; an
 * unchanged state stops before all three.
 */
#include "plugin/parameters/YBoolParameter.h"

#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

void YBoolParameter::SetupBoolParameter(YParameterOwner* plugin, const YString& name, const YString& shortName,
                                        const YString& help, bool value, std::int32_t variant, bool primary) {
  SetNames(plugin, name, shortName, help);
  SetFlags(Stepped, true);
  Default = value;
  *Target = value;
  Changed = true;
  // Keeps the upper four bits and rebuilds the lower ones, so a repeated set-up cannot leave both
  // 0x01 and 0x04 set.
  BoolFlags = static_cast<std::uint8_t>((BoolFlags & 0xF0) | 0x08 | (primary ? 0x01 : 0x04));
  Variant = variant;
}

bool YBoolParameter::SetState(double x) {
  const bool on = x >= 0.5;
  if (on == Get()) return false;
  RelaxedStore(*Target, on);
  RelaxedStore(Changed, true);
  PostValueChanged();
  return true;
}

bool YBoolParameter::SetNormalized(double x) {
  if (!SetState(x)) return false;
  NotifyApplied();
  return true;
}

double YBoolParameter::ParseNormalized(const YString& text) const {
  // The whole text must match: "0.0" and an empty text also give 1.0.
  return text.CompareNoCase(YString("0")) == 0 ? 0.0 : 1.0;
}

void YBoolParameter::Store(const YStoreContext& context, bool generic) {
  YString key;
  if (!GetStoreKey(context, generic, key)) return;
  // The generic form is written even when the state equals Default.
  if (context.IsSaving() && generic) {
    YVariant flag;
    flag.SetBool(Get());
    context.item->SetAttribute(key, flag);
    return;
  }
  if (context.IsSaving()) {
    bool value = Get();
    StoreBool(context, key, value, Default);
    return;
  }
  StoreBool(context, key, *Target, Default);
  // Set even when the loaded state equals the old one; unlike SetState, this method posts nothing
  // itself.
  Changed = true;
}
