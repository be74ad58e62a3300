#pragma once

#include "plugin/base/YAudioPluginInterface.h"

// The interface of an instance that plays a host's blocks for a while in place of the instance the
// host made (while that one loads a state): it tells no host and no user anything and runs no
// timer.
class YStandInInterface final : public YAudioPluginInterface {
 public:
  void BeginParameterEdit(std::int32_t) override {}
  void SendParameterValue(std::int32_t, double) override {}
  void EndParameterEdit(std::int32_t) override {}
  void GenerateMIDIEvent(std::int32_t, const std::uint8_t*) override {}
  bool ShowsUser() const override { return false; }
};
