/*
 * Holds process-wide statics and a mutex-guarded list of unload steps, which RegisterUnloadStep
 * fills and the library's destructor runs through RunUnloadSteps.
 */
#include "plugin/base/PluginStatics.h"

#include <mutex>
#include <vector>

#include "foundation/memory/LibraryStatic.h"
#include "foundation/system/Guard.h"

std::atomic<std::int32_t> globalUndoSuspend{0};
YModulationDefaults sharedModulationDefaults;

namespace {

struct UnloadList {
  std::mutex mutex;
  std::vector<YUnloadStep> steps;
};

// Never destroyed: the library's destructor may run after the static destructors of this unit.
UnloadList& Unloads() { return LibraryStatic<UnloadList>(); }

__attribute__((destructor)) void RunUnloadStepsAtUnload() { RunUnloadSteps(); }

}  // namespace

const YHostInformation& GetEmptyHostInformation() {
  static const YHostInformation empty;
  return empty;
}

void RegisterUnloadStep(YUnloadStep step) {
  UnloadList& list = Unloads();
  std::lock_guard<std::mutex> guard(list.mutex);
  list.steps.push_back(step);
}

void RunUnloadSteps() {
  std::vector<YUnloadStep> steps;
  {
    UnloadList& list = Unloads();
    std::lock_guard<std::mutex> guard(list.mutex);
    // Emptying the list under the lock but running the steps after it lets a step register another
    // without deadlocking, and makes a second call find nothing to repeat.
    steps.swap(list.steps);
  }
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) Guarded("RunUnloadSteps", [&] { (*step)(); });
}
