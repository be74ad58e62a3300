#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modulation/arp/YArp.h"
#include "modulation/midi/YMIDIController.h"
#include "modulation/midi/YMIDINoteController.h"
#include "modulation/midi/YModulationFeatureFactory.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "support/PluginFixtures.h"

// Installs the modulation layer's factory for the life of a test.
class ModulationFactoryScope {
 public:
  ModulationFactoryScope() { previous = SetPluginFeatureFactory(&factory); }
  ~ModulationFactoryScope() { SetPluginFeatureFactory(previous); }

 private:
  YModulationFeatureFactory factory;
  YPluginFeatureFactory* previous = nullptr;
};

// A plug-in with a continuous "Gain" and an on/off "Switch" of its own for the controllers to
// drive, and the real controllers (and, when asked, the arpeggiator); it counts the notes that
// reach its own note handling.
class ControllerPlugin : public RecordingPlugin {
 public:
  ControllerPlugin(const YPluginCreationInfo& info, std::int32_t controllers, bool withArp) : RecordingPlugin(info) {
    gain.SetupContinuousParameter(this, YString("Gain"), YString("Gain"), YString());
    onOff.SetupBoolParameter(this, YString("Switch"), YString("Switch"), YString(), false, 0, true);
    features.controllerCount = controllers;
    if (withArp) features.modulationFeatureFlags |= FeatureSettings::HasArpeggiator;
  }

  void ProcessNote(YMIDINoteEvent& note) override {
    notesHeard.push_back((note.kind != YMIDINoteEvent::NoteOff ? "on " : "off ") + std::to_string(note.key));
    RecordingPlugin::ProcessNote(note);
  }

  std::int32_t Row(const char* name) { return TranslateLegacyParameterName(YString::FromLatin1(name), nullptr); }
  YMIDIController& Controller(std::int32_t i) { return *static_cast<YMIDIController*>(midiControllers[i]); }
  YMIDINoteController& NoteController(std::int32_t i) {
    return *static_cast<YMIDINoteController*>(noteControllers[i]);
  }
  YArp& Arp() { return *static_cast<YArp*>(arpeggiator.get()); }
  // Aims a controller at a row of the plug-in by name and switches it on.
  template <class C>
  void Aim(C& controller, const char* name) {
    controller.TargetName = YString::FromLatin1(name);
    controller.TargetIndex = Row(name);
    controller.Enabled.SetNormalized(1.0);
  }
  void Message(std::uint8_t status, std::uint8_t a, std::uint8_t b) {
    const std::uint8_t message[4] = {status, a, b, 0};
    ProcessMIDIEvent(0, message);
  }

  double gainValue = 0.0;
  YFormattedParameter gain{gainValue};
  bool onOffValue = false;
  YBoolParameter onOff{onOffValue};
  std::vector<std::string> notesHeard;
};

// A plug-in set up with the real controllers, its MIDI input switched on.
class ControllerFixture {
 public:
  explicit ControllerFixture(std::int32_t controllers = 4, bool withArp = false)
      : plugin(std::make_unique<ControllerPlugin>(CreationInfoFor(module), controllers, withArp)) {
    plugin->InitializePlugin();
    plugin->SetControllersEnabled(1);
    plugin->SetNoteControllersEnabled(1);
  }
  ~ControllerFixture() { plugin->ShutdownPlugin(); }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  ModulationFactoryScope factory;
  std::unique_ptr<ControllerPlugin> plugin;
};
