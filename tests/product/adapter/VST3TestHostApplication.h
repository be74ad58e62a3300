/*
 * Supplies the VST 3 tests with a host object to hand to a plug-in's initialize, and with a helper
 * that asks an object for an interface as a typed pointer.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/vst3/VST3Component.h"

// The host's application object; counted, never deleted.
class TestHostApplication final : public vst3::IHostApplication {
 public:
  vst3::tresult queryInterface(const char* iid, void** object) override {
    *object = nullptr;
    // An id is 16 raw bytes, zeros included, so a C string comparison could stop early.
    const auto matches = [iid](const vst3::InterfaceID& id) { return std::equal(id.bytes, id.bytes + 16, iid); };
    if (!matches(vst3::kIHostApplicationID) && !matches(vst3::kFUnknownID)) return vst3::kNoInterface;
    addRef();
    *object = static_cast<vst3::IHostApplication*>(this);
    return vst3::kResultOk;
  }
  std::uint32_t addRef() override { return ++references; }
  std::uint32_t release() override { return --references; }
  vst3::tresult getName(char16_t* name) override {
    const std::u16string text = u"TestHost";
    std::copy(text.begin(), text.end(), name);
    // The copy brings no terminator; after these eight letters it goes to name[8].
    name[text.size()] = 0;
    return vst3::kResultOk;
  }
  vst3::tresult createInstance(char*, char*, void** object) override {
    *object = nullptr;
    return vst3::kResultFalse;
  }

  std::int32_t references = 1;
};

// The cast from void* is unchecked, so Interface must be the type that id names; the caller
// releases a non-null result.
template <class Interface>
Interface* Query(vst3::FUnknown& object, const vst3::InterfaceID& id) {
  void* found = nullptr;
  if (object.queryInterface(reinterpret_cast<const char*>(id.bytes), &found) != vst3::kResultOk) return nullptr;
  return static_cast<Interface*>(found);
}
