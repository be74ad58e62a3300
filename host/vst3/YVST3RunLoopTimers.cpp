/*
 * Runs framework timers as handlers registered with the host's loop, one per client. Attach and
 * Detach swap the loop under the lock and change the installed timer service after leaving it. A
 * handler is marked dead, then unregistered, then destroyed, in that order.
 */
#include "host/vst3/YVST3RunLoopTimers.h"

#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "host/vst3/YVST3LoopHandler.h"

// The host calls it on its UI thread.
class YVST3RunLoopTimers::Handler final : public YVST3LoopHandler<vst3::ITimerHandler> {
 public:
  explicit Handler(YTimerClient* client) : YVST3LoopHandler(vst3::kITimerHandlerID), client(client) {}

  void onTimer() override {
    if (!live.load(std::memory_order_acquire)) return;
    Guarded("YVST3RunLoopTimers::onTimer", [&] { client->OnTimer(); });
  }

 private:
  // Not owned: the client must call Stop before it goes away.
  YTimerClient* client;
};

YVST3RunLoopTimers& YVST3RunLoopTimers::Get() {
  // Never destroyed: adapters that outlive the factory still stop their timers on it.
  static YVST3RunLoopTimers* const service = new YVST3RunLoopTimers;
  return *service;
}

bool YVST3RunLoopTimers::Attach(vst3::IRunLoop* loop) {
  if (loop == nullptr) return false;
  loop->addRef();
  bool install = false;
  {
    YLocker locker(&lock, true, true);
    // The same loop again keeps the timers running on it.
    if (loop == runLoop) {
      loop->release();
      return true;
    }
    // Must come before the loop is replaced, since the handlers are registered with the old one.
    StopAll();
    if (runLoop != nullptr) runLoop->release();
    runLoop = loop;
    install = !installed;
    installed = true;
  }
  // Done for the first loop only; a second install would save this service as its own predecessor,
  // and Detach would then restore it to itself.
  if (install) previous = SetTimerService(this);
  return true;
}

void YVST3RunLoopTimers::Detach() {
  bool restore = false;
  {
    YLocker locker(&lock, true, true);
    StopAll();
    if (runLoop != nullptr) runLoop->release();
    runLoop = nullptr;
    // A second Detach finds this false and leaves the current service alone.
    restore = installed;
    installed = false;
  }
  if (restore) SetTimerService(previous);
}

bool YVST3RunLoopTimers::IsAttached() {
  YLocker locker(&lock, true, true);
  return runLoop != nullptr;
}

vst3::IRunLoop* YVST3RunLoopTimers::AcquireLoop() {
  YLocker locker(&lock, true, true);
  // Counted under the lock, so a Detach on another thread cannot release the loop before the
  // caller has its reference.
  if (runLoop != nullptr) runLoop->addRef();
  return runLoop;
}

// The caller holds the lock.
void YVST3RunLoopTimers::StopAll() {
  for (auto& [client, handler] : handlers) {
    handler->live.store(false, std::memory_order_release);
    if (runLoop != nullptr) runLoop->unregisterTimer(handler.get());
  }
  handlers.clear();
}

void YVST3RunLoopTimers::Start(YTimerClient* client, std::uint32_t periodMilliseconds) {
  YLocker locker(&lock, true, true);
  if (runLoop == nullptr || client == nullptr) return;
  // Starting a running client replaces its timer, so the new period applies and it never has two.
  auto found = handlers.find(client);
  if (found != handlers.end()) {
    found->second->live.store(false, std::memory_order_release);
    runLoop->unregisterTimer(found->second.get());
    handlers.erase(found);
  }
  auto handler = std::make_unique<Handler>(client);
  // If the host refuses, the handler is destroyed on return and the client has no timer, not even
  // its earlier one.
  if (runLoop->registerTimer(handler.get(), periodMilliseconds) == vst3::kResultOk) {
    handlers.emplace(client, std::move(handler));
  }
}

void YVST3RunLoopTimers::Stop(YTimerClient* client) {
  YLocker locker(&lock, true, true);
  auto found = handlers.find(client);
  if (found == handlers.end()) return;
  found->second->live.store(false, std::memory_order_release);
  if (runLoop != nullptr) runLoop->unregisterTimer(found->second.get());
  handlers.erase(found);
}
