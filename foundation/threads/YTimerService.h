#pragma once

#include <cstdint>

#include "foundation/threads/YLockable.h"

// Receives the ticks of a periodic timer.
class YTimerClient {
 public:
  virtual void OnTimer() = 0;

 protected:
  ~YTimerClient() = default;
};

// Runs periodic timers. An adapter whose host offers a run loop installs a service on it; without
// one the framework runs every timer on one message thread of its own. After Stop returns, the
// client gets no further tick (Stop called from inside a tick does not wait for that tick).
class YTimerService {
 public:
  virtual ~YTimerService() = default;

  // Starts or restarts the client's timer.
  virtual void Start(YTimerClient* client, std::uint32_t periodMilliseconds) = 0;
  virtual void Stop(YTimerClient* client) = 0;
};

YTimerService& GetTimerService();
// Installs a service (nullptr restores the framework's message thread) and returns the one it
// replaces. Timers started on a service are stopped on the same one by their owners.
YTimerService* SetTimerService(YTimerService* service);

// Stands for the host's UI thread, on which the framework's ticks, loads and set-up would run one at
// a time. A plug-in interface's tick only tries it and leaves its work for the next tick when it is
// held; a host call that rebuilds what a tick walks (the plug-in's creation, a load, a new channel
// set-up) holds it. Recursive. An audio thread takes it only where the host makes that thread change
// the set-up, which waits on the settings lock anyway.
YLockable& MessageThreadLock();
