#pragma once

#include <cstdint>

class YAudioPlugin;
class YPluginFeature;

// Makes the features of a plug-in. The layers that implement the features install their factory
// at start-up; until then no feature is made and the plug-in's feature lists stay empty.
class YPluginFeatureFactory {
 public:
  virtual ~YPluginFeatureFactory() = default;

  virtual YPluginFeature* CreateLFO(YAudioPlugin&, std::int32_t) { return nullptr; }
  virtual YPluginFeature* CreateMIDIController(YAudioPlugin&, std::int32_t) { return nullptr; }
  virtual YPluginFeature* CreateNoteController(YAudioPlugin&, std::int32_t) { return nullptr; }
  virtual YPluginFeature* CreateArpeggiator(YAudioPlugin&) { return nullptr; }
};

// The installed factory; a factory that makes nothing until one is installed.
YPluginFeatureFactory& GetPluginFeatureFactory();
// Installs a factory (nullptr restores the empty one) and returns the one it replaces. The factory
// must outlive every plug-in made while it is installed.
YPluginFeatureFactory* SetPluginFeatureFactory(YPluginFeatureFactory* factory);
