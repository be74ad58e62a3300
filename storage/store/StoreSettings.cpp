#include "storage/store/StoreSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/text/YHashedName.h"
#include "foundation/threads/RelaxedAccess.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// The attribute of that key when it holds something to load; a number that is not finite counts
// as absent.
const YVariant* StoredValue(const YStoreContext& context, YAttributeKey key) {
  if (!context.item->HasAttribute(key.Hashed())) return nullptr;
  const YVariant& stored = context.item->GetAttribute();
  const bool floating = stored.GetType() == YVariant::Float || stored.GetType() == YVariant::Double;
  if (floating && !std::isfinite(stored.AsDouble())) return nullptr;
  return &stored;
}

}  // namespace

void StoreValue(const YStoreContext& context, YAttributeKey key, YStorableValue& value) {
  if (context.IsSaving()) {
    if (value.SkipStore(context)) return;
    context.item->SetAttributeString(key.Hashed(), value.GetText());
    return;
  }
  if (const YVariant* stored = StoredValue(context, key)) {
    value.SetText(stored->AsString());
  } else {
    value.SetDefault();
  }
}

namespace {

// Saving writes the value through `put` when it differs from the default; loading reads a present
// attribute through `take`.
template <typename T, typename Put, typename Take>
void StoreNumber(const YStoreContext& context, YAttributeKey key, T& value, T defaultValue, Put put, Take take) {
  if (context.IsSaving()) {
    // One atomic read: another thread may set the value while it is saved.
    const T current = RelaxedLoad(value);
    if (current == defaultValue) return;
    // Set in the attribute's own value, not moved in from one made aside.
    put(context.item->SetEmptyAttribute(key.Hashed()), current);
    return;
  }
  const YVariant* stored = StoredValue(context, key);
  value = stored != nullptr ? take(*stored) : defaultValue;
}

}  // namespace

void StoreBool(const YStoreContext& context, YAttributeKey key, bool& value, bool defaultValue) {
  StoreNumber(
      context, key, value, defaultValue, [](YVariant& number, bool flag) { number.SetBool(flag); },
      [](const YVariant& stored) { return stored.AsBool(); });
}

void StoreShortKeyMarker(YStoreContext& context) {
  constexpr YAttributeKey key("#");
  if (context.IsSaving()) {
    YVariant mark;
    mark.SetInt8(1);
    context.item->SetAttribute(key.Hashed(), std::move(mark));
    return;
  }
  const YVariant* stored = StoredValue(context, key);
  const bool current = stored != nullptr && stored->AsInt32() != 0;
  context.flags = current ? context.flags | YStoreContext::kCurrentKeyForm : context.flags & ~YStoreContext::kCurrentKeyForm;
}

void StoreSwitch(const YStoreContext& context, YAttributeKey key, std::uint8_t& value, bool defaultValue) {
  // Saving reads only: the audio thread may be setting the switch meanwhile.
  bool on = RelaxedLoad(value) != 0;
  StoreBool(context, key, on, defaultValue);
  if (!context.IsSaving()) value = on ? 1 : 0;
}

void StoreInt32(const YStoreContext& context, YAttributeKey key, std::int32_t& value, std::int32_t defaultValue) {
  StoreNumber(
      context, key, value, defaultValue, [](YVariant& number, std::int32_t integer) { number.SetInt32(integer); },
      [](const YVariant& stored) { return stored.AsInt32(); });
}

void StoreDouble(const YStoreContext& context, YAttributeKey key, double& value, double defaultValue) {
  if (context.IsSaving()) {
    const double current = RelaxedLoad(value);
    if (!(std::fabs(current - defaultValue) >= 1e-10)) return;
    context.item->SetEmptyAttribute(key.Hashed()).SetDouble(current);
    return;
  }
  const YVariant* stored = StoredValue(context, key);
  const double loaded = stored != nullptr ? stored->AsDouble() : defaultValue;
  // A text may hold "inf" or "nan".
  value = std::isfinite(loaded) ? loaded : defaultValue;
}

void StoreFloat(const YStoreContext& context, YAttributeKey key, double defaultValue, const YStorableFloat& form,
                const YFloatStoreTarget& target) {
  if (context.IsSaving()) {
    // The audio thread may set the value meanwhile (a host set): read once, atomically.
    const double value = RelaxedLoad(*target.value);
    if (!(std::fabs(value - defaultValue) >= 1e-10)) return;
    const double stored = form.ToStoredValue(value);
    context.item->SetEmptyAttribute(key.Hashed()).SetDouble(stored);
    return;
  }
  const YVariant* stored = StoredValue(context, key);
  double loaded = stored != nullptr ? form.FromStoredValue(stored->AsDouble()) : 0.0;
  if (stored == nullptr || !std::isfinite(loaded)) loaded = defaultValue;
  // The minimum is applied last, so in a range whose minimum lies above its maximum it wins.
  loaded = std::max(target.minimum, std::min(target.maximum, loaded));
  *target.smoothingTarget = loaded;
  *target.smoothingChanged = true;
  *target.changed = true;
  if (*target.value != loaded) *target.value = loaded;
}
