#pragma once

#include <cstdint>

#include "plugin/base/YPluginFeatureFactory.h"

// Makes the plug-ins' modulators: the plug-in's creation loop asks for one per index.
class YLFOFactory : public YPluginFeatureFactory {
 public:
  // Constructed, then the index, the version base (90000 from the plug-in's count of initial
  // modulators on) and the binding. The plug-in attaches the modulator's MIDI trigger itself.
  YPluginFeature* CreateLFO(YAudioPlugin& plugin, std::int32_t index) override;
};
