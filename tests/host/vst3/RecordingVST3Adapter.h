#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/base/YTransportRecord.h"

class YAudioPlugin;

// An adapter whose hand-overs to the plug-in base are recorded: host row changes and MIDI
// messages instead of applied, blocks passed on after their transport was noted.
class RecordingVST3Adapter final : public YAudioPluginVST3Adapter {
 public:
  using YAudioPluginVST3Adapter::YAudioPluginVST3Adapter;

  struct Change {
    std::int32_t offset;
    std::int32_t row;
    double value;
  };
  struct Message {
    std::int32_t offset;
    std::array<std::uint8_t, 4> bytes;
  };

  std::vector<Change> changes;
  std::vector<Message> messages;
  std::vector<YTransportRecord> transports;
  std::vector<std::vector<float*>> inputRows;

 protected:
  void SetRowFromHost(std::int32_t offset, std::int32_t row, double value) override {
    changes.push_back({offset, row, value});
  }
  void ScheduleMIDI(std::int32_t offset, const std::uint8_t* message) override {
    messages.push_back({offset, {message[0], message[1], message[2], message[3]}});
  }
  void HandOverBlock(float** inputs, float** outputs, std::int32_t samples) override;
};

// The adapter for a plug-in as the dispatch makes it, without the module runtime; one reference.
RecordingVST3Adapter* MakeRecordingVST3Adapter(YAudioPlugin* plugin);
