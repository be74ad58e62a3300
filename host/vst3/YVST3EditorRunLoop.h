#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vst3/VST3RunLoop.h"

// The editor's hold on a VST 3 host's run loop while it is attached: a handler for each of the
// GUI loop's descriptors and one timer at its tick period, each pumping the framework's GUI loop on
// the host's UI thread. Everything registered is unregistered, and the loop released, by Detach
// (before the view's removed() returns); the handlers live as long as this object, whatever the
// host does with references.
class YVST3EditorRunLoop {
 public:
  YVST3EditorRunLoop();
  ~YVST3EditorRunLoop();
  YVST3EditorRunLoop(const YVST3EditorRunLoop&) = delete;
  YVST3EditorRunLoop& operator=(const YVST3EditorRunLoop&) = delete;

  // Registers with the loop (counted until Detach); false, with nothing left registered, when there
  // is no loop or no GUI loop to pump or the host refuses the timer.
  bool Attach(vst3::IRunLoop* loop);
  void Detach();
  bool IsAttached() const { return runLoop != nullptr; }

 private:
  class EventHandler;
  class TimerHandler;

  vst3::IRunLoop* runLoop = nullptr;
  std::vector<std::unique_ptr<EventHandler>> eventHandlers;
  std::unique_ptr<TimerHandler> timer;
};

// The run loop of the frame, else of the given host context; counted (release it), or null.
vst3::IRunLoop* FindRunLoop(vst3::FUnknown* frame, vst3::FUnknown* context);
