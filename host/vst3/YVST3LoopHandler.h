#pragma once

#include <atomic>
#include <cstdint>

#include "platform/vst3/VST3Base.h"

// A handler a VST 3 host's run loop calls back (an ITimerHandler or IEventHandler). The host's counts
// are kept but never delete, since hosts differ on counting what is registered: the owner ends the
// handler after unregistering it, and clears live first, so that a host calling back late finds
// nothing to do.
template <class Interface>
class YVST3LoopHandler : public Interface {
 public:
  explicit YVST3LoopHandler(const vst3::InterfaceID& id) : id(id) {}

  vst3::tresult queryInterface(const char* iid, void** object) override {
    if (object == nullptr) return vst3::kInvalidArgument;
    *object = nullptr;
    if (iid == nullptr || (!id.Matches(iid) && !vst3::kFUnknownID.Matches(iid))) return vst3::kNoInterface;
    addRef();
    *object = static_cast<Interface*>(this);
    return vst3::kResultOk;
  }
  std::uint32_t addRef() override { return references.fetch_add(1) + 1; }
  std::uint32_t release() override { return references.fetch_sub(1) - 1; }

  std::atomic<bool> live{true};

 private:
  const vst3::InterfaceID& id;
  std::atomic<std::uint32_t> references{1};
};
