/*
 * Checks that the adapter's set-up hands the host's rate to the plug-in's modulators, and that a
 * note in a block starts the one in envelope mode. The modulator is configured between initialize
 * and setupProcessing, because the set-up acts on the mode it finds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "../vst2/VSTTestHost.h"
#include "VST3TestHost.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "modulation/modulators/LFOFixtures.h"

namespace {

// The test plug-in of the host tests with four modulators.
class ModulatedPlugin final : public VSTTestPlugin {
 public:
  explicit ModulatedPlugin(const YPluginCreationInfo& info) : VSTTestPlugin(info) {
    // Set in the constructor, ahead of the adapter's initialize, after which the test expects four
    // modulators.
    features.lfoCount = 4;
    SetMIDI(true, false);
    Add("Gain");
  }
  // The cast is unchecked and relies on the entries being YLFO objects.
  YLFO& LFO(std::int32_t i) { return *static_cast<YLFO*>(lfos[i]); }
};

TEST(VST3Modulators, ModulatorsAreSetUpAtTheHostRateAndANoteStartsAnEnvelope) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHostContext host;
  NamedTextStubs texts;
  InstalledLFOFactory factory;
  auto* plugin = new ModulatedPlugin(CreationInfoFor(module));
  std::unique_ptr<YAudioPlugin> owned(plugin);
  auto* adapter = new YAudioPluginVST3Adapter(owned);
  adapter->initialize(host.AsUnknown());
  ASSERT_EQ(plugin->GetLfos().GetCount(), 4);
  YLFO& lfo = plugin->LFO(2);
  lfo.Mode = YLFO::Envelope;
  lfo.EnvelopePart.TriggerSource = YLFOEnvelope::MIDI;
  lfo.Enabled.SetNormalized(1.0);
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 44100.0};
  adapter->setupProcessing(&setup);
  adapter->setActive(1);
  adapter->setProcessing(1);
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(plugin->LFO(i).EnvelopePart.ADSR.SampleRate, 44100.0) << i;
    EXPECT_EQ(plugin->LFO(i).Index, i);
  }
  // The envelope modulator's set-up made its engine: the plug-in has an input bus.
  EXPECT_NE(lfo.GetFollowerEngine(), nullptr);
  EXPECT_EQ(plugin->LFO(0).GetFollowerEngine(), nullptr);

  // A reference, so the later check sees the time that process wrote.
  const YADSR::Voice& voice = lfo.EnvelopePart.Voice;
  // A time this far below zero marks an idle voice; the note has to lift it above -1e10.
  ASSERT_LE(voice.Time, -1e10);
  FakeEventList events;
  vst3::Event on{};
  on.type = vst3::Event::kNoteOnEvent;
  on.sampleOffset = 7;
  on.noteOn = {0, 60, 0.0f, 1.0f, 0, -1};
  events.events = {on};
  StereoBlock block(64);
  block.data.inputEvents = &events;
  EXPECT_EQ(adapter->process(&block.data), vst3::kResultOk);
  EXPECT_GT(voice.Time, -1e10);
  // No note-off was sent, so the one note is still held.
  EXPECT_EQ(lfo.EnvelopePart.HeldNotes, 1);
  // The other modulators, in shape mode, leave their voices idle.
  EXPECT_LE(plugin->LFO(1).EnvelopePart.Voice.Time, -1e10);

  adapter->setProcessing(0);
  adapter->setActive(0);
  adapter->terminate();
  EXPECT_EQ(adapter->release(), 0u);
}

}  // namespace
