#pragma once

#include "platform/vst3/VST3Base.h"

// The host's run loop on Linux, lent through the factory's host context or the view's frame:
// timers and file descriptors served on the host's UI thread.
namespace vst3 {

class ITimerHandler : public FUnknown {
 public:
  virtual void onTimer() = 0;

 protected:
  ~ITimerHandler() = default;
};

class IEventHandler : public FUnknown {
 public:
  virtual void onFDIsSet(int fd) = 0;

 protected:
  ~IEventHandler() = default;
};

class IRunLoop : public FUnknown {
 public:
  virtual tresult registerEventHandler(IEventHandler* handler, int fd) = 0;
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult registerTimer(ITimerHandler* handler, std::uint64_t milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;

 protected:
  ~IRunLoop() = default;
};

inline constexpr InterfaceID kIRunLoopID = MakeID(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr InterfaceID kIEventHandlerID = MakeID(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
inline constexpr InterfaceID kITimerHandlerID = MakeID(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

}  // namespace vst3
