#pragma once

#include <atomic>
#include <cstdint>

#include "platform/vst3/VST3Controller.h"

class YAudioPluginVST3Adapter;

// Receives the host's choice from a parameter's context menu and runs the plug-in's parameter
// menu command for it. One per menu, handed with every item the adapter adds; the host holds
// the references, and the last release deletes it.
class YPluginContextMenuTarget final : public vst3::IContextMenuTarget {
 public:
  YPluginContextMenuTarget(YAudioPluginVST3Adapter* adapter, vst3::ParamID parameter)
      : adapter(adapter), parameter(parameter) {}

  vst3::tresult queryInterface(const char* iid, void** object) override;
  std::uint32_t addRef() override;
  std::uint32_t release() override;
  vst3::tresult executeMenuItem(std::int32_t tag) override;

 private:
  ~YPluginContextMenuTarget() = default;

  std::atomic<std::uint32_t> references{1};
  YAudioPluginVST3Adapter* adapter;
  vst3::ParamID parameter;
};
