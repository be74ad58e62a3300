#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YTimerService.h"
#include "platform/vst3/VST3RunLoop.h"

// The framework's timers on a VST 3 host's run loop, so that they tick on the host's UI thread,
// where the host takes edits and restarts. One per process: the factory attaches it when the host
// lends its loop and detaches it when the host lets the factory go.
class YVST3RunLoopTimers final : public YTimerService {
 public:
  static YVST3RunLoopTimers& Get();

  // Takes a reference to the loop and installs the service; false, and nothing installed, when
  // the loop is null. Another loop replaces the first, whose timers stop.
  bool Attach(vst3::IRunLoop* loop);
  // Unregisters every timer, releases the loop and restores the service it replaced.
  void Detach();
  bool IsAttached();
  // The attached loop, counted once more for the caller (who releases it); null without one.
  vst3::IRunLoop* AcquireLoop();

  void Start(YTimerClient* client, std::uint32_t periodMilliseconds) override;
  void Stop(YTimerClient* client) override;

 private:
  class Handler;

  YVST3RunLoopTimers() = default;
  void StopAll();

  YCriticalSection lock;
  vst3::IRunLoop* runLoop = nullptr;
  YTimerService* previous = nullptr;
  bool installed = false;
  std::map<YTimerClient*, std::unique_ptr<Handler>> handlers;
};
