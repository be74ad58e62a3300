#include "storage/store/StoreSettings.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/YHashedName.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// The attribute of that key when it holds something to load; a number that is not finite counts
// as absent.
const YVariant* StoredValue(const YStoreContext& context, const YString& key) {
  if (!context.item->HasAttribute(key)) return nullptr;
  const YVariant& stored = context.item->GetAttribute();
  const bool floating = stored.GetType() == YVariant::Float || stored.GetType() == YVariant::Double;
  if (floating && !std::isfinite(stored.AsDouble())) return nullptr;
  return &stored;
}

}  // namespace

void StoreValue(const YStoreContext& context, const YString& key, YStorableValue& value) {
  if (context.IsSaving()) {
    if (value.SkipStore(context)) return;
    YVariant text;
    text.SetString(value.GetText());
    context.item->SetAttribute(key, text);
    return;
  }
  if (const YVariant* stored = StoredValue(context, key)) {
    value.SetText(stored->AsString());
  } else {
    value.SetDefault();
  }
}

void StoreBool(const YStoreContext& context, const YString& key, bool& value, bool defaultValue) {
  if (context.IsSaving()) {
    if (value == defaultValue) return;
    YVariant flag;
    flag.SetBool(value);
    context.item->SetAttribute(key, flag);
    return;
  }
  const YVariant* stored = StoredValue(context, key);
  value = stored != nullptr ? stored->AsBool() : defaultValue;
}

void StoreInt32(const YStoreContext& context, const YString& key, std::int32_t& value, std::int32_t defaultValue) {
  if (context.IsSaving()) {
    if (value == defaultValue) return;
    YVariant number;
    number.SetInt32(value);
    context.item->SetAttribute(key, number);
    return;
  }
  const YVariant* stored = StoredValue(context, key);
  value = stored != nullptr ? stored->AsInt32() : defaultValue;
}

void StoreFloat(const YStoreContext& context, const YString& key, double defaultValue, const YStorableFloat& form,
                const YFloatStoreTarget& target) {
  if (context.IsSaving()) {
    if (!(std::fabs(*target.value - defaultValue) >= 1e-10)) return;
    YVariant number;
    number.SetDouble(form.ToStoredValue(*target.value));
    context.item->SetAttribute(key, number);
    return;
  }
  const YVariant* stored = StoredValue(context, key);
  double loaded = stored != nullptr ? form.FromStoredValue(stored->AsDouble()) : 0.0;
  if (stored != nullptr && std::isfinite(loaded)) {
    // Both bounds twice, in this order, so a range whose minimum lies above its maximum still
    // gives the result stored settings were made with.
    loaded = std::min(target.maximum, loaded);
    loaded = std::max(target.minimum, loaded);
    loaded = std::min(loaded, target.maximum);
    loaded = std::max(loaded, target.minimum);
  } else {
    loaded = std::max(target.minimum, std::min(target.maximum, defaultValue));
  }
  *target.smoothingTarget = loaded;
  *target.smoothingChanged = true;
  *target.changed = true;
  if (*target.value != loaded) *target.value = loaded;
}
