/*
 * Keeps the installed loop in an atomic pointer; the acquire and release orders let a reader see
 * the setup done before installing.
 */
#include "foundation/system/YGUIRunLoop.h"

#include <atomic>

#include "foundation/system/Guard.h"

namespace {

std::atomic<YGUIRunLoop*> installed{nullptr};

}  // namespace

YGUIRunLoop* GetGUIRunLoop() { return installed.load(std::memory_order_acquire); }

YGUIRunLoop* SetGUIRunLoop(YGUIRunLoop* loop) { return installed.exchange(loop, std::memory_order_acq_rel); }

void PumpGUIRunLoop() {
  Guarded("PumpGUIRunLoop", [] {
    if (YGUIRunLoop* loop = GetGUIRunLoop()) loop->Pump();
  });
}
