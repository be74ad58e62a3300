/*
 * Stands in for a host's run loop: the plug-in registers descriptors and timers, and the test
 * calls Turn to serve them on its own thread. A frame passes the loop on to a view through
 * queryInterface. The registrations are public, so a test can inspect them or check that all were
 * taken back.
 */
#pragma once

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/vst3/VST3RunLoop.h"
#include "platform/vst3/VST3View.h"

// A host run loop that records what is registered with it and serves it as a host would: a poll
// over the descriptors, then the handlers of those readable, then the timers.
class RecordingRunLoop final : public vst3::IRunLoop {
 public:
  vst3::tresult queryInterface(const char* iid, void** object) override {
    *object = nullptr;
    if (!vst3::kIRunLoopID.Matches(iid) && !vst3::kFUnknownID.Matches(iid)) return vst3::kNoInterface;
    addRef();
    *object = static_cast<vst3::IRunLoop*>(this);
    return vst3::kResultOk;
  }
  // The count starts at 1 and release never deletes, so the test owns the loop and can compare the
  // count.
  std::uint32_t addRef() override { return ++references; }
  std::uint32_t release() override { return --references; }

  vst3::tresult registerEventHandler(vst3::IEventHandler* handler, int fd) override {
    if (handler == nullptr || fd < 0) return vst3::kInvalidArgument;
    // Duplicates are kept: one handler registered for two descriptors has two entries.
    handlers.push_back({handler, fd});
    return vst3::kResultOk;
  }
  vst3::tresult unregisterEventHandler(vst3::IEventHandler* handler) override {
    const auto before = handlers.size();
    // Removes every entry of the handler at once; an unchanged size means it was not registered.
    std::erase_if(handlers, [&](const auto& entry) { return entry.first == handler; });
    return handlers.size() < before ? vst3::kResultOk : vst3::kInvalidArgument;
  }
  vst3::tresult registerTimer(vst3::ITimerHandler* handler, std::uint64_t milliseconds) override {
    if (handler == nullptr || milliseconds == 0 || refuseTimers) return vst3::kInvalidArgument;
    // Registering a timer again replaces its period, so it still fires once per turn.
    timers[handler] = milliseconds;
    return vst3::kResultOk;
  }
  vst3::tresult unregisterTimer(vst3::ITimerHandler* handler) override {
    return timers.erase(handler) > 0 ? vst3::kResultOk : vst3::kInvalidArgument;
  }

  // One turn of the host's loop, waiting at most the given time.
  void Turn(int milliseconds) {
    std::vector<pollfd> watched;
    // Entry i here belongs to handlers[i], which the loop below relies on.
    for (const auto& [handler, fd] : handlers) watched.push_back({fd, POLLIN, 0});
    poll(watched.data(), watched.size(), milliseconds);
    // A copy, because a handler may register or unregister while it is called, which would shift
    // the entries under the loop.
    const auto current = handlers;
    for (std::size_t i = 0; i < current.size(); ++i)
      if ((watched[i].revents & POLLIN) != 0) current[i].first->onFDIsSet(current[i].second);
    std::vector<vst3::ITimerHandler*> due;
    // Periods are not consulted: each turn calls every timer once, whether it was registered for
    // 10 or 1000 milliseconds. The list is copied for the same reason as the handlers.
    for (const auto& [handler, period] : timers) due.push_back(handler);
    for (vst3::ITimerHandler* handler : due) handler->onTimer();
  }
  bool IsEmpty() const { return handlers.empty() && timers.empty(); }

  std::vector<std::pair<vst3::IEventHandler*, int>> handlers;
  std::map<vst3::ITimerHandler*, std::uint64_t> timers;
  bool refuseTimers = false;
  std::int32_t references = 1;
};

// A frame that lends a run loop, or none.
class LoopFrame final : public vst3::IPlugFrame {
 public:
  explicit LoopFrame(RecordingRunLoop* loop) : loop(loop) {}
  vst3::tresult queryInterface(const char* iid, void** object) override {
    *object = nullptr;
    // The reference is added to the loop, not to this frame, so the caller releases the loop.
    if (loop != nullptr && vst3::kIRunLoopID.Matches(iid)) return loop->queryInterface(iid, object);
    return vst3::kNoInterface;
  }
  // Fixed counts: the frame's lifetime is the test's alone.
  std::uint32_t addRef() override { return 2; }
  std::uint32_t release() override { return 1; }
  vst3::tresult resizeView(vst3::IPlugView*, vst3::ViewRect*) override { return vst3::kResultOk; }

 private:
  RecordingRunLoop* loop;
};
