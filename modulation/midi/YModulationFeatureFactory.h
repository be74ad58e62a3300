#pragma once

#include "plugin/base/YPluginFeatureFactory.h"

// The feature factory of the modulation layer: the MIDI controllers, the note controllers and the
// arpeggiator. A program installs it once at start-up (SetPluginFeatureFactory).
class YModulationFeatureFactory : public YPluginFeatureFactory {
 public:
  YPluginFeature* CreateMIDIController(YAudioPlugin& plugin, std::int32_t index) override;
  YPluginFeature* CreateNoteController(YAudioPlugin& plugin, std::int32_t index) override;
  YPluginFeature* CreateArpeggiator(YAudioPlugin& plugin) override;
};
