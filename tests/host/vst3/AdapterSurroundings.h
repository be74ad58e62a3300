#pragma once

#include "VST3TestHost.h"
#include "support/FakeModule.h"
#include "support/PluginFixtures.h"

// What an adapter test's plug-in lives among: the services, its module, the host and its
// handler, made before the adapter and gone after it.
struct AdapterSurroundings {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHostContext host;
  FakeComponentHandler handler;
};
