/*
 * Lets the host's run loop drive the framework's GUI loop: Attach registers handlers for the
 * descriptors and one timer, and their callbacks pump the GUI loop. Detach takes them back and
 * drops the loop's reference; it also runs at the start of Attach and on destruction, and does
 * nothing when no loop is held.
 */
#include "host/vst3/YVST3EditorRunLoop.h"

#include "foundation/system/YGUIRunLoop.h"
#include "host/vst3/YVST3LoopHandler.h"

class YVST3EditorRunLoop::EventHandler final : public YVST3LoopHandler<vst3::IEventHandler> {
 public:
  EventHandler() : YVST3LoopHandler(vst3::kIEventHandlerID) {}
  void onFDIsSet(int) override {
    // Detach clears live, so a callback that still arrives afterwards pumps nothing.
    if (live.load(std::memory_order_acquire)) PumpGUIRunLoop();
  }
};

class YVST3EditorRunLoop::TimerHandler final : public YVST3LoopHandler<vst3::ITimerHandler> {
 public:
  TimerHandler() : YVST3LoopHandler(vst3::kITimerHandlerID) {}
  void onTimer() override {
    if (live.load(std::memory_order_acquire)) PumpGUIRunLoop();
  }
};

YVST3EditorRunLoop::YVST3EditorRunLoop() = default;

YVST3EditorRunLoop::~YVST3EditorRunLoop() { Detach(); }

bool YVST3EditorRunLoop::Attach(vst3::IRunLoop* loop) {
  Detach();
  YGUIRunLoop* gui = GetGUIRunLoop();
  if (loop == nullptr || gui == nullptr) return false;
  loop->addRef();
  runLoop = loop;
  // One registration per descriptor: hosts differ on a handler with several.
  for (int descriptor : gui->GetDescriptors()) {
    auto handler = std::make_unique<EventHandler>();
    // A handler the host refuses is dropped here and the loop goes on, since the timer pumps as
    // well.
    if (loop->registerEventHandler(handler.get(), descriptor) == vst3::kResultOk)
      eventHandlers.push_back(std::move(handler));
  }
  // The timer carries the ticks, and the events Xlib read ahead, which no descriptor announces.
  auto ticks = std::make_unique<TimerHandler>();
  // The timer is required, unlike a single descriptor: if it is refused, Detach also withdraws the
  // event handlers registered above.
  if (loop->registerTimer(ticks.get(), gui->GetPeriod()) != vst3::kResultOk) {
    Detach();
    return false;
  }
  timer = std::move(ticks);
  return true;
}

void YVST3EditorRunLoop::Detach() {
  if (runLoop == nullptr) return;
  for (auto& handler : eventHandlers) {
    // Cleared before unregistering, so a callback during that call is already without effect.
    handler->live.store(false, std::memory_order_release);
    runLoop->unregisterEventHandler(handler.get());
  }
  eventHandlers.clear();
  if (timer != nullptr) {
    timer->live.store(false, std::memory_order_release);
    runLoop->unregisterTimer(timer.get());
    timer.reset();
  }
  runLoop->release();
  runLoop = nullptr;
}

// Asks the frame before the context. The loop carries the reference that queryInterface added, and
// the caller has to release it.
vst3::IRunLoop* FindRunLoop(vst3::FUnknown* frame, vst3::FUnknown* context) {
  for (vst3::FUnknown* source : {frame, context}) {
    void* loop = nullptr;
    if (source != nullptr &&
        source->queryInterface(reinterpret_cast<const char*>(vst3::kIRunLoopID.bytes), &loop) == vst3::kResultOk &&
        loop != nullptr)
      return static_cast<vst3::IRunLoop*>(loop);
  }
  return nullptr;
}
