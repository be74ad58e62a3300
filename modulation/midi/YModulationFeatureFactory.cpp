/*
 * Builds the controllers and the arpeggiator on the heap for a given plug-in, and registers one
 * factory object.
 */
#include "modulation/midi/YModulationFeatureFactory.h"

#include "modulation/arp/YArp.h"
#include "modulation/midi/YMIDIController.h"
#include "modulation/midi/YMIDINoteController.h"

YPluginFeature* YModulationFeatureFactory::CreateMIDIController(YAudioPlugin& plugin, std::int32_t index) {
  return new YMIDIController(plugin, index);
}

YPluginFeature* YModulationFeatureFactory::CreateNoteController(YAudioPlugin& plugin, std::int32_t index) {
  return new YMIDINoteController(plugin, index);
}

YPluginFeature* YModulationFeatureFactory::CreateArpeggiator(YAudioPlugin& plugin) { return new YArp(plugin); }

void InstallModulationFeatures() {
  // Static, so the registered address outlives this call; a second call registers the same object
  // again.
  static YModulationFeatureFactory factory;
  SetPluginFeatureFactory(&factory);
}
