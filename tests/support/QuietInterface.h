#pragma once

#include <cstdint>

#include "plugin/base/YAudioPluginInterface.h"

// An adapter that tells the host nothing, for tests with several threads: a recording log would
// itself race between them.
class QuietInterface : public YAudioPluginInterface {
 public:
  QuietInterface() { StartTimer(); }
  void BeginParameterEdit(std::int32_t) override {}
  void SendParameterValue(std::int32_t, double) override {}
  void EndParameterEdit(std::int32_t) override {}
  void GenerateMIDIEvent(std::int32_t, const std::uint8_t*) override {}
};
