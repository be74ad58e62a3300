#include "plugin/parameters/YBandSetSyncBatch.h"

#include <algorithm>

#include "plugin/parameters/YBandSetParameter.h"

void YBandSetSyncBatch::Add(YBandSetLink& set, YParameterBase& parameter) {
  const auto known = [&](const std::pair<YBandSetLink*, YParameterBase*>& entry) { return entry.first == &set; };
  if (std::none_of(sets.begin(), sets.end(), known)) sets.emplace_back(&set, &parameter);
}

void YBandSetSyncBatch::TellBandSets() {
  // Told with the batch closed: a set told may sync parameters on this thread, which then tell
  // their own sets at once instead of joining a list already walked.
  active = outer;
  for (const auto& [set, parameter] : sets) {
    set->TakeOverBandValues();
    set->OnBandParameterChanged(*parameter);
  }
  sets.clear();
}
