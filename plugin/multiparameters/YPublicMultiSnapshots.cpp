/*
 * Fills the snapshot slots from the plug-in's current values and moves one slot to or from a
 * stored byte buffer. Setup must run first, because the slot's size decides how many doubles are
 * saved or read.
 */
#include "plugin/multiparameters/YPublicMultiSnapshots.h"

#include <algorithm>
#include <cmath>

#include "plugin/parameters/YParameterOwner.h"
#include "storage/tree/YXMLItem.h"

void YPublicMultiSnapshots::Setup(const YParameterOwner& plugin, std::int32_t publicCount) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. Asking
  // for 8 with 5 present gives 5.
  const std::int32_t count = std::clamp(publicCount, 0, std::max(plugin.GetMultiParameterCount(), 0));
  for (std::vector<double>& values : Slots) {
    values.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = plugin.GetMultiParameterValue(i);
  }
}

void StorePublicMultiSnapshot(const YParameterOwner& plugin, YPublicMultiSnapshots& snapshots,
                              const YStoreContext& context, const YString& key, std::int32_t slot) {
  if (slot < 0 || slot >= YPublicMultiSnapshots::kSlotCount) return;
  std::vector<double>& values = snapshots.Slots[slot];
  const auto bytes = static_cast<std::int64_t>(values.size() * sizeof(double));
  YXMLItem* child = context.item->GetOrAddSubItem(key);
  if (context.IsSaving()) {
    child->SetValueBuffer(values.data(), bytes, false);
    return;
  }
  std::vector<double> stored(values.size());
  // A shorter value leaves the rest; one that cannot be read counts as holding nothing.
  const std::int64_t read = child->ReadValueBuffer(stored.data(), bytes, true, 1);
  // A partly stored double is dropped: 20 bytes hold 2 whole ones.
  const auto whole = static_cast<std::size_t>(read / static_cast<std::int64_t>(sizeof(double)));
  for (std::size_t i = 0; i < values.size(); ++i) {
    // NAN stands for a missing entry, so missing and non-finite ones share the fallback. The
    // finite test must precede the clamp, which would let NaN through.
    const double value = i < whole ? stored[i] : NAN;
    values[i] = std::isfinite(value) ? std::clamp(value, 0.0, 1.0)
                                     : plugin.GetMultiParameterValue(static_cast<std::int32_t>(i));
  }
}
