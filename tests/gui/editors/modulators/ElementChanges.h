#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "modulation/generator/YSignalGenerator.h"

// What a generator's element event said, in order: the array and the index of each change.
struct ElementChanges : YTrackedObject {
  using Seen = std::vector<std::pair<std::int32_t, std::int32_t>>;
  explicit ElementChanges(YSignalGenerator& generator) {
    generator.ElementChangedEvent.AddHandler(this, &ElementChanges::On);
  }
  void On(YSignalGeneratorElementChange& change) { seen.emplace_back(change.array, change.index); }
  Seen seen;
};
