#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/base/YPerInstanceContext.h"

// A caller's processing context of a module host, for hosts that run one plug-in for several
// callers: made by the caller for one chain generation, it carries the note the chain's note
// filter reads and one part per processor, in which the processor's active flag lives. No Linux
// host makes these; the module host only forwards them.
struct YProcessingContext : YPerInstanceContext {
  struct Note {
    std::int32_t channel = 0;
    std::int32_t key = -1;
    std::int32_t velocity = 0;
  };
  // A processor's part of the context: the flag the attach sets, then what the processor keeps.
  struct Part {
    std::atomic<std::uint8_t> active{0};
    void* data = nullptr;
  };

  std::uint32_t generation = 0;
  Note note;
  Part* parts = nullptr;
  std::int32_t partCount = 0;
};
