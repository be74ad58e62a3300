#pragma once

#include <cstdint>
#include <vector>

#include "plugin/base/YAudioPlugin.h"
#include "plugin/midi/YMIDIProcessorBase.h"

// A processor attached to a plug-in that notes where in the block each note reached it.
class OffsetRecorder final : public YMIDIProcessorBase {
 public:
  explicit OffsetRecorder(const YAudioPlugin& plugin) : plugin(plugin) {}
  void ProcessNote(YMIDINoteEvent& note) override {
    offsets.push_back(plugin.GetSubBlockOffset());
    keys.push_back(note.key);
    kinds.push_back(note.kind);
    positions.push_back(note.position);
  }
  const YAudioPlugin& plugin;
  std::vector<std::int32_t> offsets;
  std::vector<int> keys;
  std::vector<int> kinds;
  std::vector<double> positions;
};
