/*
 * Runs a plug-in with modulators, MIDI controllers, an arpeggiator and a parameter lock behind the
 * VST 3 adapter, and checks that its state survives a save and load and that MIDI reaches
 * parameters and host. The fixture installs the feature factory before a test builds an Instance,
 * and the Instance sets the feature counts before the adapter takes the plug-in. A test then
 * configures the parts directly, calls Start and renders blocks through process. The first test
 * feeds one instance's saved state to another and compares bytes and rendered values; the second
 * sends a controller change and looks for the resulting call on the host's handler.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../vst2/VSTTestHost.h"
#include "VST3TestHost.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "modulation/arp/YArp.h"
#include "modulation/midi/YMIDIController.h"
#include "modulation/midi/YMIDINoteController.h"
#include "modulation/midi/YModulationFeatureFactory.h"
#include "modulation/modulators/LFOFixtures.h"
#include "plugin/base/YParameterLock.h"
#include "plugin/links/YParameterLink.h"

namespace {

using Flags = YAudioPlugin::FeatureSettings;

// The test plug-in with the framework's own way to the host for values from MIDI, and two
// continuous rows for modulators to drive.
class ControllerTestPlugin final : public VSTTestPlugin {
 public:
  explicit ControllerTestPlugin(const YPluginCreationInfo& info) : VSTTestPlugin(info) {}
  void SetParameterFromMIDI(std::int32_t row, double value, std::optional<std::uint32_t> hostSets) override {
    // The qualified call goes straight to YAudioPlugin, past the test base class in between.
    YAudioPlugin::SetParameterFromMIDI(row, value, hostSets);
  }
  void EchoToHost(std::int32_t row, double value, std::optional<std::uint32_t> hostSets) override {
    YAudioPlugin::EchoToHost(row, value, hostSets);
  }
  void AddContinuousRows() {
    depth.SetupContinuousParameter(this, YString("Depth"), YString(), YString());
    width.SetupContinuousParameter(this, YString("Width"), YString(), YString());
  }

  // Declared before the parameters because members are initialised in declaration order, and the
  // parameters are built from these values.
  double depthValue = 0.5;
  double widthValue = 0.5;
  YFormattedParameter depth{depthValue, 0.0, 1.0};
  YFormattedParameter width{widthValue, 0.0, 1.0};
};

// One instance as a host holds it: a plug-in with "Gain", "Mix", "Depth" and "Width", two
// modulators, four MIDI controllers and four note controllers, the arpeggiator and the parameter
// lock, behind the VST 3 adapter.
struct Instance {
  explicit Instance(FakeHostContext& host, FakeComponentHandler& handler) {
    plugin = new ControllerTestPlugin(CreationInfoFor(module));
    plugin->SetMIDI(true, false);
    plugin->Add("Gain");
    plugin->Add("Mix");
    plugin->AddContinuousRows();
    plugin->GetFeatures().lfoCount = 2;
    plugin->GetFeatures().controllerCount = 4;
    // The flags are combined with those already set, so the defaults of the test base stay in
    // force.
    plugin->GetFeatures().modulationFeatureFlags |= Flags::HasArpeggiator | Flags::HasParameterLock;
    plugin->GetFeatures().permissionFlags |= Flags::AllowsParameterLock;
    // Ownership passes to the adapter through this pointer; the raw plugin pointer stays valid
    // only as long as the adapter lives.
    std::unique_ptr<YAudioPlugin> owned(plugin);
    adapter = new YAudioPluginVST3Adapter(owned);
    adapter->initialize(host.AsUnknown());
    adapter->setComponentHandler(&handler);
  }
  ~Instance() {
    // Undoes Start in reverse order before terminate. The final release must return 0, which shows
    // that nobody else still holds the adapter.
    adapter->setProcessing(0);
    adapter->setActive(0);
    adapter->terminate();
    EXPECT_EQ(adapter->release(), 0u);
  }
  void Start() {
    // The setup has to come before activation, and processing starts last. Blocks may have up to
    // 512 samples, which covers the 512 and 64 used below.
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000.0};
    adapter->setupProcessing(&setup);
    adapter->setActive(1);
    adapter->setProcessing(1);
  }
  // The cast is unchecked and so is the index, which must stay below the four controllers
  // requested in the constructor.
  YMIDIController& Controller(std::int32_t i) { return *static_cast<YMIDIController*>(plugin->GetMidiControllers()[i]); }
  YMIDINoteController& NoteController(std::int32_t i) {
    return *static_cast<YMIDINoteController*>(plugin->GetNoteControllers()[i]);
  }
  YLFO& LFO(std::int32_t i) { return *static_cast<YLFO*>(plugin->GetLfos()[i]); }
  // A link of a list to the row of that name.
  void Link(YParameterList& list, const char* name, std::int32_t mode, double base, double depth) {
    auto link = std::make_unique<YParameterLink>(plugin);
    link->ParameterName = YString::FromLatin1(name);
    // The name has to be set first, since the target is resolved from it.
    link->ResolveTarget();
    link->FullRange = mode;
    link->Value.Value.Assign(base);
    link->Range.Value.Assign(depth);
    list.AppendLink(std::move(link));
  }
  template <class C>
  void Aim(C& c, const char* name) {
    c.TargetName = YString::FromLatin1(name);
    // Name and index are both set, so the controller has its target at once without a separate
    // resolve step.
    c.TargetIndex = plugin->TranslateLegacyParameterName(c.TargetName, nullptr);
    c.Enabled.SetNormalized(1.0);
  }
  // One block of a quiet tone; the values of "Depth" and "Width" after it.
  std::vector<double> Render() {
    StereoBlock block(512);
    // A ramp that repeats every 32 samples and stays below 0.1.
    block.FillInput([](std::int32_t, std::int32_t i) { return 0.1f * static_cast<float>(i % 32) / 32.0f; });
    EXPECT_EQ(adapter->process(&block.data), vst3::kResultOk);
    return {plugin->depth.GetNormalized(), plugin->width.GetNormalized()};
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
  // The factory is a member and already built when this body runs. The previous one is kept and
  // put back afterwards, so other tests see no change and no pointer to a destroyed factory
  // remains.
  VST3Controllers() { previous = SetPluginFeatureFactory(&factory); }
  ~VST3Controllers() override { SetPluginFeatureFactory(previous); }

  ManualTimers timers;
  DialogSink dialogs;
  FakeHostContext host;
  FakeComponentHandler handler;
  YModulationFeatureFactory factory;
  YPluginFeatureFactory* previous = nullptr;
};

TEST_F(VST3Controllers, TheStateWithModulatorsControllersArpAndLockRoundTripsByteForByte) {
  NamedTextStubs texts;
  Instance first(host, handler);
  YAudioPlugin& p = *first.plugin;
  p.SetControllersEnabled(1);
  p.SetNoteControllersEnabled(1);
  p.SetSingleChannelControllers(0);
  const char* targets[] = {"Gain", "Mix", "Gain", "Mix"};
  // Each controller gets different values, so mixed-up entries would show after loading. Number 3,
  // for example, has controller 23, range mode 3, value 0.375, channel 3 and is the only one with
  // Toggle set.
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
  // A shape modulator at 5 Hz swings "Depth"; a randomizer moves "Width" down from 0.9.
  YLFO& shape = first.LFO(0);
  shape.Enabled.SetNormalized(1.0);
  shape.Frequency.Value.Assign(5.0);
  shape.Frequency.SyncApplied();
  // The depth of 0.8 is spread evenly around the base of 0.5, 0.4 to each side, which gives the
  // range from 0.1 to 0.9 checked at the end.
  first.Link(shape, "Depth", 0, 0.5, 0.8);
  YLFO& random = first.LFO(1);
  random.Enabled.SetNormalized(1.0);
  random.Mode = YLFO::Random;
  random.RandomizerPart.Speed.Value.Assign(0.5);
  random.RandomizerPart.Speed.SyncApplied();
  first.Link(random, "Width", 3, 0.9, 0.6);
  YArp& arp = *static_cast<YArp*>(p.GetArpeggiator());
  arp.Enabled.SetNormalized(1.0);
  arp.StepsValue = 12;
  arp.ChannelValue = 3;
  p.GetParameterLock()->enabled = 1;
  first.Link(*p.GetParameterLock(), "Gain", 4, 1.0, 1.0);
  first.Link(*p.GetParameterLock(), "Mix", 4, 0.0, 1.0);
  // Link 1 is "Mix", the second one appended. Switching it off gives the two lock links different
  // flags to carry through the state.
  p.GetParameterLock()->GetLink(1)->ParameterEnabled = false;
  // Saved before Start, so no modulator has moved a value yet.
  const std::vector<std::uint8_t> saved = first.Chunk();

  // Built with the same features but none of the settings above, so what the checks find must come
  // from setState.
  Instance second(host, handler);
  MemoryBStream stream(saved);
  ASSERT_EQ(second.adapter->setState(&stream), vst3::kResultOk);
  EXPECT_EQ(second.Controller(3).TargetIndex, second.plugin->TranslateLegacyParameterName(YString("Mix"), nullptr));
  EXPECT_TRUE(second.Controller(3).Toggle);
  EXPECT_EQ(second.NoteController(1).Mode, 5);
  EXPECT_EQ(second.plugin->GetControllersEnabled(), 1);
  EXPECT_EQ(second.LFO(1).Mode, YLFO::Random);
  ASSERT_EQ(second.LFO(0).GetLinkCount(), 1);
  EXPECT_EQ(second.LFO(0).GetLink(0)->ParameterIndex, second.plugin->depth.HostIndex);
  YParameterLock& lock = *second.plugin->GetParameterLock();
  ASSERT_EQ(lock.GetLinkCount(), 2);
  EXPECT_EQ(lock.enabled, 1);
  EXPECT_EQ(lock.GetLink(1)->ParameterIndex, second.plugin->TranslateLegacyParameterName(YString("Mix"), nullptr));
  EXPECT_FALSE(lock.GetLink(1)->ParameterEnabled);
  // Saving again must give the same bytes, which also covers the fields not checked one by one,
  // such as those of the arpeggiator.
  EXPECT_EQ(second.Chunk(), saved);

  // Both instances drive their targets alike. "Depth" swings 0.5 ± 0.4 at 5 Hz: 75 blocks of 512
  // samples at 48 kHz are four periods.
  first.Start();
  second.Start();
  std::vector<std::vector<double>> values;
  for (std::int32_t block = 0; block < 80; ++block) {
    values.push_back(first.Render());
    // The comparison is exact and includes the randomizer's "Width", so both instances must render
    // the same number of blocks in step.
    EXPECT_EQ(second.Render(), values.back()) << block;
  }
  double lowest = 1.0;
  double highest = 0.0;
  // 75 blocks are 38400 samples or 0.8 seconds, four whole periods at 5 Hz. The five extra blocks
  // serve the repeat check below.
  for (std::int32_t block = 0; block < 75; ++block) {
    lowest = std::min(lowest, values[block][0]);
    highest = std::max(highest, values[block][0]);
  }
  // Values are read once per block, about 19 times a period, so the exact turning points can be
  // missed; the tolerance allows for that.
  EXPECT_NEAR(lowest, 0.1, 0.02);
  EXPECT_NEAR(highest, 0.9, 0.02);
  // After whole periods the swing starts over, so block 75 must match block 0, and so on up to
  // block 79.
  for (std::int32_t block = 0; block < 5; ++block) EXPECT_NEAR(values[block + 75][0], values[block][0], 1e-6) << block;
  // The randomizer has no period to check, so it is enough that "Width" has moved.
  EXPECT_NE(values[79][1], values[0][1]);
}

TEST_F(VST3Controllers, AControllerMessageMovesItsTargetAndTheHostHearsIt) {
  Instance instance(host, handler);
  YAudioPlugin& p = *instance.plugin;
  p.SetControllersEnabled(1);
  YMIDIController& c = instance.Controller(0);
  instance.Aim(c, "Mix");
  c.Controller.Value.Assign(20);
  // Without interpolation the target is expected to stand at exactly 1.0 after a single block.
  c.Interpolated = false;
  const std::int32_t row = c.TargetIndex;
  // A name that does not resolve would leave no valid row, and the row is used for a lookup below.
  ASSERT_GE(row, 0);
  instance.Start();
  FakeParameterChanges changes;
  // The 20 matches the controller number assigned above; the change comes at sample 5 of a
  // 64-sample block.
  changes.Add(YAudioPluginVST3Adapter::MIDIControllerID(0, 20), {{5, 1.0}});
  StereoBlock block(64);
  block.data.inputParameterChanges = &changes;
  ASSERT_EQ(instance.adapter->process(&block.data), vst3::kResultOk);
  EXPECT_EQ(p.GetRow(row)->parameter->GetNormalized(), 1.0);
  // The host's calls are looked up only after this drain.
  p.DrainParameterChanges();
  const std::string perform = "perform " + std::to_string(row) + " 1.000000";
  // Searched for rather than compared with the whole list, as the handler may have recorded other
  // calls too.
  EXPECT_NE(std::find(handler.calls.begin(), handler.calls.end(), perform), handler.calls.end())
      << ::testing::PrintToString(handler.calls);
}

}  // namespace
