#include "plugin/parameters/YBandSetSyncBatch.h"

#include <algorithm>

#include "plugin/parameters/YBandSetParameter.h"

void YBandSetSyncBatch::Add(YBandSetLink& set, YParameterBase& parameter) {
  const auto known = [&](const std::pair<YBandSetLink*, YParameterBase*>& entry) { return entry.first == &set; };
  if (std::none_of(sets.begin(), sets.end(), known)) sets.emplace_back(&set, &parameter);
}

void YBandSetSyncBatch::TellBandSets() {
  // Taken first: a set told may sync parameters of its own on this thread.
  std::vector<std::pair<YBandSetLink*, YParameterBase*>> told;
  told.swap(sets);
  for (const auto& [set, parameter] : told) {
    set->TakeOverBandValues();
    set->OnBandParameterChanged(*parameter);
  }
}
