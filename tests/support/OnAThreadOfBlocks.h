#pragma once

#include <memory>
#include <thread>

#include "plugin/base/YAudioThreadScope.h"
#include "support/TakenGlobalReferenceLock.h"

// Where a thread that runs blocks makes a change: inside a block or between two (as hosts
// automate), with the global reference lock free or held by another thread.
struct BlockThreadCase {
  const char* what;
  bool inBlock;
  bool lockTaken;
};

inline constexpr BlockThreadCase kBlockThreadCases[] = {
    {"inside a block", true, false},
    {"inside a block, the lock taken", true, true},
    {"on a thread of blocks between blocks, the lock taken", false, true}};

// Runs change on a thread of its own that has run a block, as the case places it; returns once
// the thread and the lock's holder are done.
template <class Change>
void OnAThreadOfBlocks(const BlockThreadCase& where, Change&& change) {
  std::unique_ptr<TakenGlobalReferenceLock> global;
  if (where.lockTaken) global = std::make_unique<TakenGlobalReferenceLock>();
  std::thread([&] {
    { const YAudioThreadScope ran; }
    const std::unique_ptr<YAudioThreadScope> block = where.inBlock ? std::make_unique<YAudioThreadScope>() : nullptr;
    change();
  }).join();
}
