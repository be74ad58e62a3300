#pragma once

#include <cstdint>
#include <memory>

#include "foundation/system/YLibraryGlobals.h"
#include "modulation/modulators/YLFO.h"
#include "modulation/modulators/YLFOFactory.h"
#include "plugin/base/YPluginFeatureFactory.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "support/PluginFixtures.h"
#include "support/FakeModule.h"

// The modulators' factory while a test lives; the one before it comes back afterwards.
class InstalledLFOFactory {
 public:
  InstalledLFOFactory() { previous = SetPluginFeatureFactory(&factory); }
  ~InstalledLFOFactory() { SetPluginFeatureFactory(previous); }
  InstalledLFOFactory(const InstalledLFOFactory&) = delete;
  InstalledLFOFactory& operator=(const InstalledLFOFactory&) = delete;

 private:
  YLFOFactory factory;
  YPluginFeatureFactory* previous = nullptr;
};

// A plug-in with a chosen number of input buses and modulators, and two continuous parameters
// of its own that modulators can target ("Cutoff" row 0, "Width" row 1).
class LFOPlugin : public RecordingPlugin {
 public:
  LFOPlugin(const YPluginCreationInfo& info, std::int32_t inputBuses, std::int32_t modulators)
      : RecordingPlugin(info) {
    inputBusCount = inputBuses;
    totalInputBusCount = inputBuses;
    features.lfoCount = modulators;
    cutoff.SetupContinuousParameter(this, YString("Cutoff"), YString(), YString());
    width.SetupContinuousParameter(this, YString("Width"), YString(), YString());
  }

  YLFO& LFO(std::int32_t i) { return *static_cast<YLFO*>(lfos[i]); }

  double cutoffValue = 0.5;
  double widthValue = 0.5;
  YFormattedParameter cutoff{cutoffValue, 0.0, 1.0};
  YFormattedParameter width{widthValue, 0.0, 1.0};
};

// The four named detector help texts as stubs, and what they replaced afterwards.
class NamedTextStubs {
 public:
  NamedTextStubs() {
    YLibraryGlobals& globals = YLibraryGlobals::Get();
    globals.SetText(YString("D_Attack"), YString("attack stub"));
    globals.SetText(YString("D_Release"), YString("release stub"));
    globals.SetText(YString("D_PeakHold"), YString("hold stub"));
    globals.SetText(YString("D_RMSLength"), YString("rms stub"));
  }
};

// Everything a test of a modulator in a plug-in needs.
class LFOTestBase {
 protected:
  std::unique_ptr<LFOPlugin> MakePlugin(std::int32_t inputBuses, std::int32_t modulators, double rate = 48000.0) {
    auto plugin = std::make_unique<LFOPlugin>(CreationInfoFor(module), inputBuses, modulators);
    plugin->InitializePlugin();
    plugin->sampleRate = rate;
    return plugin;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  NamedTextStubs texts;
  InstalledLFOFactory factory;
};
