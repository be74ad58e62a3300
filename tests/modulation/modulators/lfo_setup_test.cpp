/*
 * Checks how a modulator gets ready to play, and how it behaves around enabling, envelope binding,
 * teardown and the posting of change events. Plug-ins are built on LFOTestBase; a test sets
 * parameters, runs Setup or ProcessUpdate and reads the tracker, engine or event counts that
 * result. Parameters carry an edited and an applied value, and many expectations turn on which of
 * the two a call writes. The mode is chosen before Setup, because it decides which analysing
 * objects Setup makes. Random draws come from one shared state, so there the order of the calls
 * matters too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "foundation/math/SharedRandomState.h"
#include "modulation/modulators/LFOFixtures.h"
#include "modulation/parameters/NotifyGenerator.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/links/YParameterLink.h"
#include "foundation/threads/YLocker.h"
#include "support/LockOrderChecker.h"
#include "support/OnAThreadOfBlocks.h"

namespace {

class LFOSetup : public LFOTestBase, public ::testing::Test {};

// The detector's block grows with the sample rate and so covers about the same time: size 12 at 96
// kHz gives 4096 × 2 = 8192, and size 14 gives 32768.
TEST_F(LFOSetup, ThePitchWindowFollowsTheRate) {
  struct Row {
    double rate;
    std::int32_t fftSize;
    std::int32_t window;
  };
  // rint(rate × 2^size / 48000) to the nearer power of two: 44.1 kHz gives 3763, nearer 4096.
  for (const Row row : {Row{44100.0, 12, 4096}, Row{48000.0, 12, 4096}, Row{96000.0, 12, 8192},
                        Row{48000.0, 11, 2048}, Row{96000.0, 14, 32768}}) {
    SCOPED_TRACE(row.rate);
    auto plugin = MakePlugin(1, 1, row.rate);
    YLFO& lfo = plugin->LFO(0);
    lfo.Mode = YLFO::Pitch;
    lfo.PitchPart.FFTSize.Value.Assign(row.fftSize);
    // Any phase other than 1 would do: the check below proves that Setup itself puts the phase to
    // 1.
    lfo.Phase = 0.3;
    lfo.Setup();
    // A fatal check, since the next line dereferences the tracker.
    ASSERT_NE(lfo.PitchPart.Tracker, nullptr);
    EXPECT_EQ(lfo.PitchPart.Tracker->GetBlockSize(), row.window);
    EXPECT_EQ(lfo.Phase, 1.0);
  }
}

// Runs the modes from Normal to Pitch with and without an input bus. Normal and Random get no
// engine even with inputs, and without a bus no mode gets one.
TEST_F(LFOSetup, TheFollowerEngineOnlyForTheAnalysingModesWithInputs) {
  for (std::int32_t buses : {0, 1}) {
    for (std::int32_t mode = YLFO::Normal; mode <= YLFO::Pitch; ++mode) {
      SCOPED_TRACE(testing::Message() << "buses " << buses << " mode " << mode);
      auto plugin = MakePlugin(buses, 1);
      YLFO& lfo = plugin->LFO(0);
      lfo.Mode = mode;
      lfo.Setup();
      const bool analyses = buses != 0 && mode != YLFO::Normal && mode != YLFO::Random;
      ASSERT_EQ(lfo.GetFollowerEngine() != nullptr, analyses);
      // The reference below must not be bound to a null engine.
      if (!analyses) continue;
      const YFollowerEngine& engine = *lfo.GetFollowerEngine();
      EXPECT_EQ(engine.GetChannelCount(), plugin->GetProcessChannelCount());
      EXPECT_EQ(engine.DetectorSettings.SampleRate, 48000.0);
      EXPECT_EQ(engine.SideChain.Equalizer.GetBandCount(), YSideChainFilter::kEqualizerBands);
      // The detector follows the mode's own detector parameters.
      EXPECT_EQ(engine.DetectorSettings.PeakHold, mode == YLFO::Envelope ? 0.02 : 0.0);
      EXPECT_EQ(engine.Delay.GetRequestedDelay(), 0);
    }
  }
}

TEST_F(LFOSetup, AnEngineOnceMadeStaysAndFollowsTheDetectorSettings) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  lfo.Mode = YLFO::Follower;
  lfo.Setup();
  const YFollowerEngine* engine = lfo.GetFollowerEngine();
  // Applying the parameter raises FollowerChanged, the sign that the engine's settings are out of
  // date; UpdateDetectorSettings below brings them up to date.
  lfo.FollowerPart.Delay.ApplyNormalized(lfo.FollowerPart.Delay.Value.ToNormalized(0.5));
  EXPECT_TRUE(lfo.FollowerChanged.load());
  lfo.Mode = YLFO::Normal;
  lfo.Setup();
  // The same pointer is expected: going to a mode without analysis must neither destroy nor
  // rebuild the engine.
  EXPECT_EQ(lfo.GetFollowerEngine(), engine);
  lfo.Mode = YLFO::Follower;
  lfo.UpdateDetectorSettings();
  // 0.5 s at 48000 Hz is 24000 samples; one sample of slack allows for rounding on the way through
  // the normalized value.
  EXPECT_NEAR(lfo.GetFollowerEngine()->Delay.GetRequestedDelay(), 24000, 1);
  // A new channel count reaches the engine's records.
  plugin->SetProcessChannelCount(5);
  lfo.Setup();
  EXPECT_EQ(lfo.GetFollowerEngine()->GetChannelCount(), 5);
  // Five channels are in use, yet there must be room for eight, so the capacity is checked and not
  // the size.
  EXPECT_GE(lfo.GetFollowerEngine()->Channels.capacity(), 8u);
}

// The expected numbers come from a local copy of the generator. It starts at the same seed and is
// stepped by the same function, so its first two results are what the first modulator must draw.
TEST_F(LFOSetup, EachModulatorDrawsItsOwnRandomState) {
  auto plugin = MakePlugin(0, 2);
  YLFO& first = plugin->LFO(0);
  YLFO& second = plugin->LFO(1);
  // A first set-up makes what draws at its making (the envelope's tremolo shape).
  first.Setup();
  second.Setup();
  SharedRandomState = 987654321;
  std::uint64_t state = 987654321;
  // A set-up draws the step key first and the current value second; with the two draws swapped,
  // both checks on the first modulator would fail.
  const std::uint32_t k0 = NextRandom48(state);
  const std::uint32_t v0 = NextRandom48(state);
  first.Setup();
  second.Setup();
  for (std::int64_t key : first.RandomizerPart.StepKeys) EXPECT_EQ(key, k0);
  // The 32-bit draw becomes a fraction from 0 up to but not including 1: a draw of 2^31 would give
  // 0.5.
  EXPECT_EQ(first.RandomizerPart.CurrentValue, std::ldexp(static_cast<double>(v0), -32));
  const std::int64_t k1 = second.RandomizerPart.StepKeys[0];
  for (std::int64_t key : second.RandomizerPart.StepKeys) EXPECT_EQ(key, k1);
  // The second modulator goes on in the shared sequence where the first one stopped, so equal
  // values would mean that a draw was reused.
  EXPECT_NE(k1, first.RandomizerPart.StepKeys[0]);
  EXPECT_NE(second.RandomizerPart.CurrentValue, first.RandomizerPart.CurrentValue);
  // Without inputs the set-up still resets the voice and builds the curve.
  EXPECT_EQ(first.EnvelopePart.Voice.Time, -1e50);
  EXPECT_EQ(first.EnvelopePart.ADSR.SampleRate, 48000.0);
  EXPECT_EQ(first.GetFollowerEngine(), nullptr);
}

// ---- Enable handling -------------------------------------------------------------------------

// A target moved as the block processing moves it: the edited value, then applied.
void Move(YParameterBase& target, double x) {
  // Both calls are needed, since the tests read the edited and the applied value separately.
  target.SetNormalized(x);
  target.ApplyNormalized(x);
}

// One modulator with three links, in an order the tests rely on: link 0 leads to the cutoff, link
// 1 to the width, and link 2, with row -1, to no parameter.
class LFOEnable : public LFOTestBase, public ::testing::Test {
 protected:
  void SetUp() override {
    plugin = MakePlugin(1, 1);
    lfo = &plugin->LFO(0);
    cutoffRow = plugin->cutoff.HostIndex;
    widthRow = plugin->width.HostIndex;
    // A fatal failure in SetUp keeps the test body from running, so no test works with links to
    // rows that were never assigned.
    ASSERT_GE(cutoffRow, 0);
    ASSERT_GE(widthRow, 0);
    for (std::int32_t row : {cutoffRow, widthRow, -1}) {
      auto link = std::make_unique<YParameterLink>(plugin.get());
      link->ParameterIndex = row;
      lfo->AppendLink(std::move(link));
    }
  }

  std::unique_ptr<LFOPlugin> plugin;
  // Borrowed from the plug-in and valid only as long as plugin holds it.
  YLFO* lfo = nullptr;
  std::int32_t cutoffRow = -1;
  std::int32_t widthRow = -1;
};

// Targets are captured when the modulator is enabled and written back when it is disabled. The
// cutoff goes from 0.2 to 0.9 and back to 0.2; the width goes from 0.7 to 0.1 and stays there,
// because its link is off by then.
TEST_F(LFOEnable, DisablingRestoresTheTargetsOfEnabledLinks) {
  // Has to be on before the modulator is enabled, since the capture depends on it.
  lfo->RestoreWhenDisabled = true;
  Move(plugin->cutoff, 0.2);
  Move(plugin->width, 0.7);
  lfo->Enabled.SetNormalized(1.0);
  EXPECT_EQ(lfo->GetLink(0)->SavedTargetValue, 0.2);
  EXPECT_EQ(lfo->GetLink(1)->SavedTargetValue, 0.7);
  // A link without a row saves 0 and restores nothing.
  EXPECT_EQ(lfo->GetLink(2)->SavedTargetValue, 0.0);
  // The modulation moves both targets; only the enabled link's target comes back.
  Move(plugin->cutoff, 0.9);
  Move(plugin->width, 0.1);
  lfo->GetLink(1)->ParameterEnabled = false;
  lfo->Enabled.SetNormalized(0.0);
  EXPECT_DOUBLE_EQ(plugin->cutoff.GetNormalized(), 0.2);
  EXPECT_DOUBLE_EQ(plugin->cutoff.GetAppliedNormalized(), 0.2);
  EXPECT_DOUBLE_EQ(plugin->width.GetNormalized(), 0.1);
  // The same value again changes nothing.
  Move(plugin->cutoff, 0.4);
  // The modulator is off already, so no second restore may overwrite the 0.4 with the saved 0.2.
  lfo->Enabled.SetNormalized(0.0);
  EXPECT_DOUBLE_EQ(plugin->cutoff.GetNormalized(), 0.4);
}

TEST_F(LFOEnable, WithoutTheRestoreSwitchNothingIsWritten) {
  Move(plugin->cutoff, 0.2);
  lfo->Enabled.SetNormalized(1.0);
  // Still -1, so nothing was captured; a link without a row would hold 0 after a capture.
  EXPECT_EQ(lfo->GetLink(0)->SavedTargetValue, -1.0);
  Move(plugin->cutoff, 0.9);
  lfo->Enabled.SetNormalized(0.0);
  EXPECT_DOUBLE_EQ(plugin->cutoff.GetNormalized(), 0.9);
}

TEST_F(LFOEnable, TheRestoreTakesOnlyTheListLockAfterTheProcessingLock) {
  LockOrderChecker checker;
  // The ranks are given before the modulator is enabled, so that the locks taken from then on are
  // checked against them.
  checker.RankPlugin(*plugin, "plug-in");
  checker.Rank(&lfo->ListLock, 4, "modulator list");
  lfo->RestoreWhenDisabled = true;
  {
    // As from automation inside a block.
    YLocker processing(plugin->GetProcessingLock());
    lfo->Enabled.SetNormalized(1.0);
  }
  Move(plugin->cutoff, 0.9);
  lfo->Enabled.SetNormalized(0.0);
  // No Move comes before the enabling, so the captured value is the cutoff's starting 0.5.
  EXPECT_DOUBLE_EQ(plugin->cutoff.GetNormalized(), 0.5);
  EXPECT_EQ(checker.GetViolations(), std::vector<std::string>{});
}

// Starts from a disabled modulator and changes one condition at a time, so each answer can be put
// down to that condition.
TEST_F(LFOEnable, TheActivityNeedsAnEnabledModulatorThatIsNotHeldAndHasLinks) {
  EXPECT_FALSE(YLFO::UpdateModulatorsActive(*plugin));
  lfo->Enabled.SetNormalized(1.0);
  EXPECT_TRUE(YLFO::UpdateModulatorsActive(*plugin));
  EXPECT_EQ(plugin->GetLfosActive(), 1);
  lfo->Held = true;
  EXPECT_FALSE(YLFO::UpdateModulatorsActive(*plugin));
  // Released again, so that the last answer depends on the links alone.
  lfo->Held = false;
  lfo->DeleteAllLinks();
  EXPECT_FALSE(YLFO::UpdateModulatorsActive(*plugin));
}

// ---- Envelope binding ------------------------------------------------------------------------

class LFOEnvelopeBinding : public LFOTestBase, public ::testing::Test {};

TEST_F(LFOEnvelopeBinding, DefaultsComeFromTheEditedBlockAndBothBlocksAreBound) {
  auto plugin = MakePlugin(0, 1);
  YADSR adsr;
  YADSRValueBlocks blocks(adsr);
  // Written before Bind, which takes the parameters' defaults from this block and also brings the
  // attack to Applied.
  adsr.Edited.Attack = 0.3;
  adsr.Edited.AttackShape = -0.25;
  YEnvelopeGeneratorParameters set;
  set.Bind(*plugin, blocks, YString());
  EXPECT_EQ(set.Attack.Value.Default, 0.3);
  EXPECT_EQ(set.Attack.Value.Max, 10.0);
  EXPECT_EQ(set.AttackShape.Value.Min, -1.0);
  EXPECT_EQ(set.AttackShape.Value.Default, -0.25);
  EXPECT_EQ(set.TremoloRate.Value.Max, 2.0);
  EXPECT_EQ(adsr.Applied.Attack, 0.3);
  // Edited on the GUI side, live on the host side.
  set.Decay.SetNormalized(set.Decay.Value.ToNormalized(2.0));
  EXPECT_DOUBLE_EQ(adsr.Edited.Decay, 2.0);
  // The edit alone must not be heard: Applied keeps its old decay, below 1, until the value is
  // applied.
  EXPECT_LT(adsr.Applied.Decay, 1.0);
  set.Decay.ApplyNormalized(set.Decay.Value.ToNormalized(3.0));
  EXPECT_DOUBLE_EQ(adsr.Applied.Decay, 3.0);
  EXPECT_TRUE(adsr.Changed.load());
  // A stage the generator changed shows on its parameter, and the parameter's change reaches
  // the generator's own event.
  std::int32_t forwarded = 0;
  struct Counter : YTrackedObject {
    std::int32_t* count = nullptr;
    void OnChanged(YADSRChange&) { ++*count; }
  } counter;
  counter.count = &forwarded;
  adsr.OnChanged.AddHandler(&counter, &Counter::OnChanged);
  adsr.Edited.Hold = 0.5;
  YADSRChange change;
  // Edited was written directly, past the parameter, so this event is what carries the hold over
  // to Applied. The count is checked as at least one, which leaves room for more than one
  // forwarded change.
  adsr.ParameterEvents[2].ExecuteImmediately(change);
  EXPECT_DOUBLE_EQ(adsr.Applied.Hold, 0.5);
  EXPECT_GE(forwarded, 1);
}

TEST_F(LFOEnvelopeBinding, WithoutTremoloTheStagesCopyTheWholeEditedBlock) {
  auto plugin = MakePlugin(0, 1);
  YADSR adsr;
  YADSRValueBlocks blocks(adsr);
  YEnvelopeGeneratorParameters set;
  // Must be set before Bind, which goes by it when it sets up the parameters. An empty Name marks
  // one that was left out.
  set.Options = 0;
  set.Bind(*plugin, blocks, YString());
  EXPECT_TRUE(set.TremoloRate.Name.IsEmpty());
  EXPECT_TRUE(set.HoldLevel.Name.IsEmpty());
  EXPECT_FALSE(set.Sustain.Name.IsEmpty());
  adsr.Edited.Attack = 0.7;
  adsr.Edited.Tremolo = 0.4;
  YADSRChange change;
  // One event moves both values: the tremolo reaches Applied although it has no parameter here
  // that could carry it.
  adsr.ParameterEvents[9].ExecuteImmediately(change);
  EXPECT_EQ(adsr.Applied.Attack, 0.7);
  EXPECT_EQ(adsr.Applied.Tremolo, 0.4);
}

// ---- Lifetime --------------------------------------------------------------------------------

class LFOLifetime : public LFOTestBase, public ::testing::Test {};

TEST_F(LFOLifetime, ModulatorsMadeAndDestroyedLeaveNoHandlerBehind) {
  auto plugin = MakePlugin(1, 0);
  const std::int32_t cutoffHandlers = plugin->cutoff.AppliedEvent.GetHandlerCount();
  YLFOFactory factory;
  for (int round = 0; round < 32; ++round) {
    // The factory hands over ownership, and the pointer is dropped at the end of each round. One
    // handler left behind per round would raise the count by 32.
    std::unique_ptr<YPluginFeature> made(factory.CreateLFO(*plugin, round));
    YLFO& lfo = *static_cast<YLFO*>(made.get());
    // Cycles through the five modes, so that modulators whose Setup made an engine are torn down
    // too.
    lfo.Mode = round % 5;
    lfo.Setup();
    auto link = std::make_unique<YParameterLink>(plugin.get());
    link->ParameterIndex = plugin->cutoff.HostIndex;
    lfo.AppendLink(std::move(link));
  }
  EXPECT_EQ(plugin->cutoff.AppliedEvent.GetHandlerCount(), cutoffHandlers);
  // A fresh plug-in of the same shape supplies the expected count, so no fixed number is needed.
  EXPECT_EQ(plugin->GetParameterChangeEvent().GetHandlerCount(), MakePlugin(1, 0)->GetParameterChangeEvent().GetHandlerCount());
}

TEST_F(LFOLifetime, TheVersionBaseAndIndexFromTheCreationLoop) {
  auto plugin = std::make_unique<LFOPlugin>(CreationInfoFor(module), 1, 4);
  // Set between construction and InitializePlugin, because the modulators are created in the
  // latter and take their version base from this limit.
  plugin->GetFeatures().lfoIndexLimit = 2;
  plugin->InitializePlugin();
  ASSERT_EQ(plugin->GetLfos().GetCount(), 4);
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(plugin->LFO(i).Index, i);
    // With the limit at 2, modulators 0 and 1 have base 0 and shape base 5, while 2 and 3 have the
    // late base for both.
    EXPECT_EQ(plugin->LFO(i).VersionBase, i >= 2 ? YLFO::kLateVersionBase : 0);
    EXPECT_EQ(plugin->LFO(i).ShapeParameters->VersionBase, i >= 2 ? YLFO::kLateVersionBase : 5);
  }
}

}  // namespace

namespace {

class LFOUpdate : public LFOTestBase, public ::testing::Test {};

TEST_F(LFOUpdate, TheWaveIsAnnouncedOnceAndOnlyToAListener) {
  auto plugin = MakePlugin(0, 1);
  YLFO& lfo = plugin->LFO(0);
  const bool running = YLibraryGlobals::Get().IsRunning();
  // Without a listener (no editor) nothing is posted.
  lfo.ProcessUpdate();
  EXPECT_EQ(lfo.Generator.SettingsChangedEvent.GetPendingCount(), 0);
  struct Editor : YTrackedObject {
    void OnChanged(YSignalGeneratorChange&) {}
  } editor;
  // The handler's body is empty: being registered is enough to make ProcessUpdate post.
  lfo.Generator.SettingsChangedEvent.AddHandler(&editor, &Editor::OnChanged);
  lfo.ProcessUpdate();
  lfo.ProcessUpdate();
  // Two updates before the queue runs give one post (none while the library is stopped).
  EXPECT_EQ(lfo.Generator.SettingsChangedEvent.GetPendingCount(), running ? 1 : 0);
  // The queued post must not outlive editor, which is local to this test.
  lfo.Generator.SettingsChangedEvent.CancelPending();
}

// A host's change of the wave, or of the tempo an envelope's stages follow, that a block makes, or
// a thread of blocks makes while the global lock is taken, is neither posted there nor lost: the
// storage step posts it once.
TEST_F(LFOUpdate, AWaveOrTempoChangeABlockCouldNotPostIsPostedByTheStorageStep) {
  struct Listener : YTrackedObject {
    void OnWave(YSignalGeneratorChange&) {}
    void OnTempo(YADSRChange&) {}
  };
  // Each change made, with the event it posts, listened to.
  struct Subject {
    const char* what;
    // Held as functions so that the loop below can take two unrelated events through the same
    // steps, on a new modulator each time.
    std::function<void(YLFO&)> change;
    std::function<void(YLFO&, Listener&)> listen;
    std::function<std::int32_t(YLFO&)> pending;
    std::function<void(YLFO&)> cancel;
  };
  const Subject subjects[] = {
      {"the wave", [](YLFO& lfo) { SignalGeneratorFromHost(&lfo.Generator); },
       [](YLFO& lfo, Listener& listener) { lfo.Generator.SettingsChangedEvent.AddHandler(&listener, &Listener::OnWave); },
       [](YLFO& lfo) { return lfo.Generator.SettingsChangedEvent.GetPendingCount(); },
       [](YLFO& lfo) { lfo.Generator.SettingsChangedEvent.CancelPending(); }},
      {"the envelope's tempo", [](YLFO& lfo) { lfo.EnvelopePart.ADSR.SetTempo(lfo.EnvelopePart.ADSR.Template, 90.0); },
       [](YLFO& lfo, Listener& listener) { lfo.EnvelopePart.ADSR.OnTempoChanged.AddHandler(&listener, &Listener::OnTempo); },
       [](YLFO& lfo) { return lfo.EnvelopePart.ADSR.OnTempoChanged.GetPendingCount(); },
       [](YLFO& lfo) { lfo.EnvelopePart.ADSR.OnTempoChanged.CancelPending(); }}};
  for (const Subject& subject : subjects) {
    for (const BlockThreadCase& where : kBlockThreadCases) {
      SCOPED_TRACE(std::string(subject.what) + ", " + where.what);
      auto plugin = MakePlugin(0, 1);
      YLFO& lfo = plugin->LFO(0);
      Listener listener;
      // Registered before the change, since without a listener a count of 0 would prove nothing.
      subject.listen(lfo, listener);
      OnAThreadOfBlocks(where, [&] { subject.change(lfo); });
      EXPECT_EQ(subject.pending(lfo), 0) << "posted by the block's thread";
      plugin->PrepareStorage();
      // Called twice on purpose: a repeated storage step must leave the count at one.
      plugin->PrepareStorage();
      EXPECT_EQ(subject.pending(lfo), 1);
      subject.cancel(lfo);
    }
  }
}

}  // namespace
