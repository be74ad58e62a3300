#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "plugin/base/YPluginFeatureFactory.h"
#include "plugin/parameters/YIntParameter.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"
#include "support/PluginFixtures.h"

// Plug-ins and features for the tests of the settings stores.

// A feature with one value for each store pass; it records what was done to it and can be told
// to throw or to wait inside its settings pass.
class FakeFeature final : public YPluginFeature {
 public:
  void StoreSettings(const YStoreContext& context) override {
    calls.push_back("settings");
    if (onSettings) onSettings();
    if (throwInSettings) throw YException(YString("The feature could not be stored."));
    StoreInt32(context, YString("Rate"), rate, 0);
  }
  void StoreParameters(const YStoreContext& context) override {
    calls.push_back("parameters");
    StoreInt32(context, YString("Depth"), depth, 0);
  }
  void Reset() override {
    calls.push_back("reset");
    rate = 0;
    depth = 0;
  }
  bool HasStoredContent() const override { return rate != 0 || depth != 0; }
  void ClearLinks() override { calls.push_back("clear"); }

  std::int32_t rate = 0;
  std::int32_t depth = 0;
  bool throwInSettings = false;
  std::function<void()> onSettings;
  std::vector<std::string> calls;
};

// Makes FakeFeatures for the LFOs, the controllers and the arpeggiator while installed.
class FakeFeatureFactory final : public YPluginFeatureFactory {
 public:
  FakeFeatureFactory() { previous = SetPluginFeatureFactory(this); }
  ~FakeFeatureFactory() override { SetPluginFeatureFactory(previous); }

  YPluginFeature* CreateLFO(YAudioPlugin&, std::int32_t) override { return Make(); }
  YPluginFeature* CreateMIDIController(YAudioPlugin&, std::int32_t) override { return Make(); }
  YPluginFeature* CreateNoteController(YAudioPlugin&, std::int32_t) override { return Make(); }
  YPluginFeature* CreateArpeggiator(YAudioPlugin&) override { return Make(); }

 private:
  static FakeFeature* Make() { return new FakeFeature(); }
  YPluginFeatureFactory* previous = nullptr;
};

inline FakeFeature& Fake(YPluginFeature* feature) { return *static_cast<FakeFeature*>(feature); }

// A plug-in with one stored parameter of its own ("Drive", an integer 0 to 10) and a parameter
// lock; features (LFOs, controllers, the arpeggiator) are made when a FakeFeatureFactory is
// installed and the counts ask for them.
class StatePlugin : public RecordingPlugin {
 public:
  explicit StatePlugin(const YPluginCreationInfo& info, Journal* journal = nullptr) : RecordingPlugin(info, journal) {
    drive.Value.Min = 0;
    drive.Value.Max = 10;
    drive.Setup(this, YString("Drive"), YString("Drive"), YString(), 0);
    features.permissionFlags |= FeatureSettings::AllowsParameterLock;
    features.modulationFeatureFlags |= FeatureSettings::HasParameterLock;
  }

  std::int32_t driveValue = 0;
  YIntParameter drive{driveValue};
};
