#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/base/YHostInformation.h"

// While above 0 no undo step is recorded anywhere in the process.
extern std::atomic<std::int32_t> globalUndoSuspend;

// The modulation defaults every plug-in points to from construction. A module whose record holds
// 0 in containerLink takes its container's record when it is attached. Nothing changes the record
// after load, so the analog drift stays off.
struct YModulationDefaults {
  std::int64_t containerLink = 0;
  bool driftEnabled = false;
  double driftScale = 0.5;
};
extern YModulationDefaults sharedModulationDefaults;

// Stands in for the interface's host information when the outermost plug-in has no host.
const YHostInformation& GetEmptyHostInformation();

// Steps that release process-wide objects when the library is unloaded: they run from the
// library's destructor, in reverse order of registration, each inside the guard.
using YUnloadStep = void (*)();
void RegisterUnloadStep(YUnloadStep step);
// Runs and forgets the registered steps (the library's destructor calls it).
void RunUnloadSteps();

// Makes the next plug-in read the configuration file again, as in a new process; no plug-in may be
// under construction meanwhile.
void ForgetGlobalOptions();
