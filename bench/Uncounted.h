#pragma once

#include <cstdint>

#include "platform/vst3/VST3Base.h"

// A host object of a VST 3 benchmark that lives as long as the run: no counting, no interfaces.
template <class Interface>
class Uncounted : public Interface {
 public:
  vst3::tresult queryInterface(const char*, void** object) override {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  std::uint32_t addRef() override { return 1; }
  std::uint32_t release() override { return 1; }
};
