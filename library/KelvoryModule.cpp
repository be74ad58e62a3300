// The library's module class: the framework's module under the product's name.

#include "files/audio/FlacSampleCodec.h"
#include "gui/editors/equalizer/YEqBandModel.h"
#include "host/module/YModule.h"
#include "host/module/YModuleFactory.h"
#include "modulation/midi/YModulationFeatureFactory.h"

namespace {

class KelvoryModule final : public YModule {
 public:
  explicit KelvoryModule(const YString& name) {
    SetName(name);
    // The codecs of stored settings come from layers below the ones that store them.
    InstallFlacSampleCodec();
    // Plug-ins that ask for modulators, MIDI controllers or an arpeggiator get them from the
    // modulation layer.
    InstallModulationFeatures();
    // The followers' side-chain equalizers get the equalizer view's bands and parameters.
    YEqBandModel::InstallAsEqualizerFactory();
  }
};

}  // namespace

YModule* CreateProductModule(const YString& name) { return new KelvoryModule(name); }
