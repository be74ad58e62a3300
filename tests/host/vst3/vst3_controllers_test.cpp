#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../vst2/VSTTestHost.h"
#include "VST3TestHost.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "modulation/arp/YArp.h"
#include "modulation/midi/YMIDIController.h"
#include "modulation/midi/YMIDINoteController.h"
#include "modulation/midi/YModulationFeatureFactory.h"

namespace {

using Flags = YAudioPlugin::FeatureSettings;

// The test plug-in with the framework's own way to the host for values from MIDI.
class ControllerTestPlugin final : public VSTTestPlugin {
 public:
  using VSTTestPlugin::VSTTestPlugin;
  void SetParameterFromMIDI(std::int32_t row, double value) override { YAudioPlugin::SetParameterFromMIDI(row, value); }
  void EchoToHost(std::int32_t row, double value) override { YAudioPlugin::EchoToHost(row, value); }
};

// One instance as a host holds it: a plug-in with "Gain" and "Mix", four MIDI controllers and four
// note controllers, the arpeggiator and the parameter lock, behind the VST 3 adapter.
struct Instance {
  explicit Instance(FakeHostContext& host, FakeComponentHandler& handler) {
    plugin = new ControllerTestPlugin(CreationInfoFor(module));
    plugin->SetMIDI(true, false);
    plugin->Add("Gain");
    plugin->Add("Mix");
    plugin->features.controllerCount = 4;
    plugin->features.flagsJ |= Flags::HasArpeggiator | Flags::ParameterLockJ;
    plugin->features.flagsG |= Flags::ParameterLockG;
    std::unique_ptr<YAudioPlugin> owned(plugin);
    adapter = new YAudioPluginVST3Adapter(owned);
    adapter->initialize(host.AsUnknown());
    adapter->setComponentHandler(&handler);
  }
  ~Instance() {
    adapter->setProcessing(0);
    adapter->setActive(0);
    adapter->terminate();
    EXPECT_EQ(adapter->release(), 0u);
  }
  void Start() {
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000.0};
    adapter->setupProcessing(&setup);
    adapter->setActive(1);
    adapter->setProcessing(1);
  }
  YMIDIController& Controller(std::int32_t i) { return *static_cast<YMIDIController*>(plugin->midiControllers[i]); }
  YMIDINoteController& NoteController(std::int32_t i) {
    return *static_cast<YMIDINoteController*>(plugin->noteControllers[i]);
  }
  template <class C>
  void Aim(C& c, const char* name) {
    c.TargetName = YString::FromLatin1(name);
    c.TargetIndex = plugin->TranslateLegacyParameterName(c.TargetName, nullptr);
    c.Enabled.SetNormalized(1.0);
  }
  std::vector<std::uint8_t> Chunk() {
    MemoryBStream stream;
    EXPECT_EQ(adapter->getState(&stream), vst3::kResultOk);
    return stream.bytes;
  }

  FakeModule module;
  ControllerTestPlugin* plugin = nullptr;
  YAudioPluginVST3Adapter* adapter = nullptr;
};

class VST3Controllers : public ::testing::Test {
 protected:
  VST3Controllers() { previous = SetPluginFeatureFactory(&factory); }
  ~VST3Controllers() override { SetPluginFeatureFactory(previous); }

  ManualTimers timers;
  DialogSink dialogs;
  FakeHostContext host;
  FakeComponentHandler handler;
  YModulationFeatureFactory factory;
  YPluginFeatureFactory* previous = nullptr;
};

TEST_F(VST3Controllers, TheStateWithControllersArpAndLockRoundTripsByteForByte) {
  std::vector<std::uint8_t> saved;
  {
    Instance first(host, handler);
    YAudioPlugin& p = *first.plugin;
    p.controllersEnabled = 1;
    p.noteControllersEnabled = 1;
    p.singleChannelControllers = 0;
    const char* targets[] = {"Gain", "Mix", "Gain", "Mix"};
    for (std::int32_t i = 0; i < 4; ++i) {
      YMIDIController& c = first.Controller(i);
      first.Aim(c, targets[i]);
      c.Controller.Value.Assign(20 + i);
      c.RangeMode = i;
      c.Value.Value.Assign(0.125 * i);
      c.Toggle = i == 3;
      c.Channel = i;
    }
    for (std::int32_t i = 0; i < 2; ++i) {
      YMIDINoteController& n = first.NoteController(i);
      first.Aim(n, targets[i]);
      n.Mode = 4 + i;
      n.Note = 60 + i;
    }
    YArp& arp = *static_cast<YArp*>(p.arpeggiator.get());
    arp.Enabled.SetNormalized(1.0);
    arp.StepsValue = 12;
    arp.ChannelValue = 3;
    p.parameterLock->enabled = 1;
    saved = first.Chunk();
  }
  Instance second(host, handler);
  MemoryBStream stream(saved);
  ASSERT_EQ(second.adapter->setState(&stream), vst3::kResultOk);
  EXPECT_EQ(second.Controller(3).TargetIndex, second.plugin->TranslateLegacyParameterName(YString("Mix"), nullptr));
  EXPECT_TRUE(second.Controller(3).Toggle);
  EXPECT_EQ(second.NoteController(1).Mode, 5);
  EXPECT_EQ(second.plugin->controllersEnabled, 1);
  EXPECT_EQ(second.Chunk(), saved);
}

TEST_F(VST3Controllers, AControllerMessageMovesItsTargetAndTheHostHearsIt) {
  Instance instance(host, handler);
  YAudioPlugin& p = *instance.plugin;
  p.controllersEnabled = 1;
  YMIDIController& c = instance.Controller(0);
  instance.Aim(c, "Mix");
  c.Controller.Value.Assign(20);
  c.Interpolated = false;
  const std::int32_t row = c.TargetIndex;
  ASSERT_GE(row, 0);
  instance.Start();
  FakeParameterChanges changes;
  changes.Add(YAudioPluginVST3Adapter::MIDIControllerID(0, 20), {{5, 1.0}});
  StereoBlock block(64);
  block.data.inputParameterChanges = &changes;
  ASSERT_EQ(instance.adapter->process(&block.data), vst3::kResultOk);
  EXPECT_EQ(p.GetRow(row)->parameter->GetNormalized(), 1.0);
  p.DrainParameterChanges();
  const std::string perform = "perform " + std::to_string(row) + " 1.000000";
  EXPECT_NE(std::find(handler.calls.begin(), handler.calls.end(), perform), handler.calls.end())
      << ::testing::PrintToString(handler.calls);
}

}  // namespace
