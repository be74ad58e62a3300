/*
 * Constructs a modulator, sets its index and version base before Bind, and releases it to the
 * caller as a raw pointer.
 */
#include "modulation/modulators/YLFOFactory.h"

#include <memory>

#include "modulation/modulators/YLFO.h"
#include "plugin/base/YAudioPlugin.h"

YPluginFeature* YLFOFactory::CreateLFO(YAudioPlugin& plugin, std::int32_t index) {
  auto lfo = std::make_unique<YLFO>(plugin);
  lfo->Index = index;
  lfo->VersionBase = index >= plugin.GetFeatures().lfoIndexLimit ? YLFO::kLateVersionBase : 0;
  lfo->Bind();
  return lfo.release();
}
