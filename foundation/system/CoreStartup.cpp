#include "foundation/system/CoreStartup.h"

#include "foundation/events/YEventQueue.h"
#include "foundation/memory/YBlockPool.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/YCodePageCodec.h"

namespace {

void StartFrameworkState() { YLibraryGlobals::Get(); }
void StopFrameworkState() { YLibraryGlobals::Get().Stop(); }

void StartEventQueue() { GlobalEventQueue(); }

// Building one codec builds all 28 with their records; each frees its reverse map when it goes.
// The framework state's stop empties their table of names.
void StartCodePages() {
  YCodePageCodec::Get(0);
  YLibraryGlobals::Get().RegisterMember(YGlobalsMember::kCodePageTable,
                                        {nullptr, YTextCodec::ForgetCodePageNames, nullptr});
}

// Freeing the blocks of one class sets up the pool's lists.
void StartBlockPool() { YBlockPool::FreeAll(YBlockPool::kLargeClass); }
void FreePooledBlocks() { YBlockPool::ReleaseAll(); }

// Built at load. Its steps' objects are complete before it is, so the runtime destroys them after
// its teardowns have run, in the reverse order of the steps as well.
struct CoreStartup {
  YStartupSequence sequence;

  CoreStartup() {
    sequence.Run("framework state", StartFrameworkState, StopFrameworkState);
    sequence.Run("event queue", StartEventQueue, nullptr);
    sequence.Run("code pages", StartCodePages, nullptr);
    sequence.Run("file-type filters", BuildPredefinedFileFilters, ClearPredefinedFileFilters);
    sequence.Run("block pool", StartBlockPool, FreePooledBlocks);
  }
};

CoreStartup coreStartup;

}  // namespace

YStartupSequence& CoreStartupSequence() { return coreStartup.sequence; }
