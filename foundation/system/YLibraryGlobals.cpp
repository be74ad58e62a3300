#include "foundation/system/YLibraryGlobals.h"

#include "foundation/events/YEventQueue.h"
#include "foundation/memory/YBlockPool.h"
#include "foundation/system/CoreStartup.h"
#include "foundation/text/YCodePageCodec.h"

YLibraryGlobals& YLibraryGlobals::Get() {
  static YLibraryGlobals globals;
  return globals;
}

void YLibraryGlobals::Start() {
  if (IsRunning()) return;
  secondPool.SetPriorityLevel(kSecondPoolPriorityLevel);
  running.store(true, std::memory_order_release);
}

void YLibraryGlobals::Stop() {
  // The workers go first: a task still running may post events, which needs the global reference
  // lock to be effective until it has ended.
  defaultPool.StopAll();
  secondPool.StopAll();
  running.store(false, std::memory_order_release);
}

namespace {

struct PredefinedFilterLists {
  YFileFilterList audio;
  YFileFilterList image;
  YFileFilterList text;

  PredefinedFilterLists() {
    audio.Add("Audio files", "wav;rf64;yaf;aif;aiff;mp3;flac");
    image.Add("Image files", "png;jpg;jpeg;tga;yimg");
    text.Add("Text files", "txt;rtf;doc;pdf");
  }
};

PredefinedFilterLists& FilterLists() {
  static PredefinedFilterLists lists;
  return lists;
}

void StartFrameworkState() { YLibraryGlobals::Get(); }
void StopFrameworkState() { YLibraryGlobals::Get().Stop(); }

void StartEventQueue() { GlobalEventQueue(); }

// Building one codec builds all 28 with their records; each frees its reverse map when it goes.
void StartCodePages() { YCodePageCodec::Get(0); }

void StartFileFilters() { FilterLists(); }
void ClearFileFilters() {
  FilterLists().text.Clear();
  FilterLists().image.Clear();
  FilterLists().audio.Clear();
}

// Freeing the blocks of one class sets up the pool's lists.
void StartBlockPool() { YBlockPool::FreeAll(YBlockPool::kLargeClass); }
void FreePooledBlocks() {
  for (std::int32_t sizeClass = YBlockPool::kLargeClass; sizeClass < YBlockPool::kClassCount; ++sizeClass) YBlockPool::FreeAll(sizeClass);
}

// Built at load. Its steps' objects are complete before it is, so the runtime destroys them after
// its teardowns have run, in the reverse order of the steps as well.
struct CoreStartup {
  YStartupSequence sequence;

  CoreStartup() {
    sequence.Run("framework state", StartFrameworkState, StopFrameworkState);
    sequence.Run("event queue", StartEventQueue, nullptr);
    sequence.Run("code pages", StartCodePages, nullptr);
    sequence.Run("file-type filters", StartFileFilters, ClearFileFilters);
    sequence.Run("block pool", StartBlockPool, FreePooledBlocks);
  }
};

CoreStartup coreStartup;

}  // namespace

YStartupSequence& CoreStartupSequence() { return coreStartup.sequence; }

const YFileFilterList& AudioFileFilters() { return FilterLists().audio; }
const YFileFilterList& ImageFileFilters() { return FilterLists().image; }
const YFileFilterList& TextFileFilters() { return FilterLists().text; }
