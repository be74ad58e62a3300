#pragma once

#include "modulation/modulators/YLFOFactory.h"

// The feature factory of the modulation layer: the modulators, the MIDI controllers, the note
// controllers and the arpeggiator, each made when the plug-in's counts and flags ask for it.
class YModulationFeatureFactory : public YLFOFactory {
 public:
  YPluginFeature* CreateMIDIController(YAudioPlugin& plugin, std::int32_t index) override;
  YPluginFeature* CreateNoteController(YAudioPlugin& plugin, std::int32_t index) override;
  YPluginFeature* CreateArpeggiator(YAudioPlugin& plugin) override;
};

// Installs the modulation layer's feature factory; the library calls it at start-up.
void InstallModulationFeatures();
