#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

class YParameterOwner;

// The A/B comparison snapshots of the public multiparameters: for each slot (0 "a", 1 "b") the
// value of every public multiparameter, in list order. The product takes and applies them.
struct YPublicMultiSnapshots {
  static constexpr std::int32_t kSlotCount = 2;

  // Both slots get one entry per public multiparameter that the plug-in has (publicCount, which
  // the definition gives, limited to the multiparameters there are; none when it is negative),
  // each the multiparameter's current value.
  void Setup(const YParameterOwner& plugin, std::int32_t publicCount);

  std::vector<double> Slots[kSlotCount];
};

// The slot under the child named key of the context's item: saved as the doubles' bytes; loaded
// from the whole doubles the child holds, as many as the slot has entries, each limited to 0 to
// 1. An entry the child does not hold, or holds as a value that is not finite, takes the current
// value of its multiparameter, so that settings written with fewer public multiparameters load
// with the others as they are. A slot outside the two does nothing.
void StorePublicMultiSnapshot(const YParameterOwner& plugin, YPublicMultiSnapshots& snapshots,
                              const YStoreContext& context, const YString& key, std::int32_t slot);
