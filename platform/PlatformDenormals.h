#pragma once

#include <cstdint>

namespace platform {

// Denormals-are-zero and flush-to-zero on the calling thread while the guard lives: a denormal
// operand reads as zero and a result too small to be normal becomes zero, so a decaying filter
// tail never falls onto the processor's slow path. The thread's previous mode comes back when the
// guard ends, so a host thread sees its own setting again. Audio processing opens one per block,
// since a host may change the mode between blocks; benchmarks open one to time what the audio
// thread runs.
class DenormalGuard {
 public:
  DenormalGuard();
  ~DenormalGuard();
  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

 private:
  std::uint32_t savedControl;
};

// Whether the calling thread flushes denormals now (both modes on).
bool AreDenormalsFlushed();

}  // namespace platform
