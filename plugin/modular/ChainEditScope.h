#pragma once

#include "foundation/threads/YLocker.h"
#include "foundation/threads/YTimerService.h"
#include "plugin/base/HostSendScope.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioPlugin.h"

// What a change of the chain's processors holds, in the order loads take it: the message-thread
// lock first (the interface timer's tick walks the chain), then the outermost plug-in's table,
// settings and processing locks; no parameter value travels to the host meanwhile.
class ChainEditScope {
 public:
  explicit ChainEditScope(YAudioPlugin& top)
      : message(&MessageThreadLock()),
        depth(top),
        locks(top) {}

 private:
  YLocker message;
  HostSendScope depth;
  plugin_calls::EditLocks locks;
};
