// A modulator between construction and its first block: binding, the set-up for a sample rate,
// the follower engine's configuration, and the handlers on "Enabled".

#include <atomic>
#include <cmath>

#include "foundation/math/SharedRandomState.h"
#include "foundation/threads/YLocker.h"
#include "modulation/modulators/YLFO.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/links/YParameterLink.h"

namespace {

constexpr std::uint32_t kLargestDraw = 0xFFFFFFFFu;

}  // namespace

void YLFO::Bind() {
  Held = false;
  YGeneratorParameterBuilder& shapes = *ShapeParameters;
  shapes.VersionBase = VersionBase >= 6 ? VersionBase : 5;
  shapes.Flags &= static_cast<std::uint8_t>(~0x0Du);
  shapes.CopyAutomateOptions(Plugin.GetFeatures().shapeAutomation);
  shapes.Build(Plugin, Generator, "");
  YEnvelopeGeneratorParameters& envelope = EnvelopePart.GeneratorParameters;
  envelope.Options = YEnvelopeGeneratorParameters::TremoloParameters;
  envelope.FrontOfList = true;
  envelope.Bind(Plugin, EnvelopePart.Blocks, "");
  RegisterParameters();
}

void YLFO::Setup() {
  YLockable* const lock = Plugin.GetProcessingLock();
  const double rate = Plugin.GetSampleRate();
  const bool audio = HasAudioInputs();
  Generator.SetLock(lock);
  Phase = 1.0;
  FollowerValue = 0.0;
  EnvelopeValue = 0.0;
  if (audio) {
    if (followerEngine) {
      SetupFollowerWorker(*followerEngine);
      UpdateDetectorSettings();
    } else if (Mode != Normal && Mode != Random) {
      // Made here rather than in the first block, so the audio thread allocates nothing.
      CreateFollowerEngine();
      UpdateDetectorSettings();
    }
  }
  for (YModulationHost* meters : {&FollowerMeters, &EnvelopeMeters}) {
    meters->Lock = lock;
    meters->SetBlockSize(1, rate);
    meters->ResetAll();
  }
  YLFOEnvelope& e = EnvelopePart;
  // The rate, the lock and the tremolo shape, and the envelope's curve built.
  e.ADSR.SetUp(lock, rate);
  e.Voice.Reset();
  e.HeldNotes = 0;
  e.PreviousTrigger = e.Trigger.Get();
  UpdateDetectorSettings();
  FollowerChanged.store(false, std::memory_order_relaxed);
  EnvelopeChanged.store(false, std::memory_order_relaxed);
  RandomizerPart.Position = 0.0;
  SeedRandomizer();
  if (audio) {
    // The analysis would make it on the audio thread otherwise.
    if (NeedsPitchTracker() && !PitchPart.Tracker) PitchPart.Tracker = std::make_unique<YPitchTracker>();
    if (PitchPart.Tracker && rate >= 1.0) SetupPitchTracker(rate);
    PitchPart.Snapper.SampleRate = rate;
    PitchPart.Snapper.UpdateCoefficients();
    PitchPart.LastPitch = 0.0;
  }
}

void YLFO::SeedRandomizer() {
  // Two draws of the shared generator; each is its own step, even with set-ups on other threads.
  const std::uint32_t key = NextSharedRandom();
  for (std::int64_t& k : RandomizerPart.StepKeys) k = key == kLargestDraw ? 0 : key;
  const std::uint32_t value = NextSharedRandom();
  RandomizerPart.CurrentValue = value == kLargestDraw ? 0.0 : std::ldexp(static_cast<double>(value), -32);
}

void YLFO::CreateFollowerEngine() {
  // The slot keeps the previous engine when the new one cannot be made.
  auto made = std::make_unique<YFollowerEngine>(YFollowerEngine::Context{
      Plugin.GetProcessingLock(), Plugin.GetProcessChannelCount(), Plugin.GetSampleRate(), nullptr});
  made->ReserveBlocks(maximumBlockLength, Plugin.GetProcessChannelCount());
  followerEngine = std::move(made);
}

void YLFO::SetupFollowerWorker(YFollowerEngine& engine) {
  engine.Configure(YFollowerEngine::Context{Plugin.GetProcessingLock(), Plugin.GetProcessChannelCount(),
                                            Plugin.GetSampleRate(), nullptr});
  engine.ReserveBlocks(maximumBlockLength, Plugin.GetProcessChannelCount());
}

void YLFO::UpdateDetectorSettings() {
  if (!HasAudioInputs()) return;
  if (!followerEngine) {
    if (Mode == Normal || Mode == Random) return;
    CreateFollowerEngine();
  }
  YFollowerEngine& engine = *followerEngine;
  const double rate = Plugin.GetSampleRate();
  YLevelDetectorSettings& settings = engine.DetectorSettings;
  settings.SampleRate = rate;
  // The envelope's detector parameters in its mode, the follower's in every other.
  const auto take = [&settings](const YTimeParameter& attack, const YTimeParameter& release,
                                const YTimeParameter& rmsLength, const YTimeParameter& hold, std::int32_t mode) {
    settings.Attack = attack.GetApplied();
    settings.Release = release.GetApplied();
    settings.RMSLength = rmsLength.GetApplied();
    settings.PeakHold = hold.GetApplied();
    settings.ReleaseTimeMode = mode;
  };
  const YLFOEnvelope& e = EnvelopePart;
  const YLFOFollower& f = FollowerPart;
  if (Mode == Envelope) {
    take(e.DetectorAttack, e.DetectorRelease, e.RMSLength, e.DetectorHold, e.ReleaseTimeMode);
  } else {
    take(f.Attack, f.Release, f.RMSLength, f.Hold, f.ReleaseTimeMode);
  }
  engine.Detector.Prepare(settings);
  engine.Detector.BindState(engine.DetectorState);
  const double delay = Mode == Envelope ? 0.0 : FollowerPart.Delay.GetApplied() * rate;
  engine.Delay.SetLength(std::isfinite(delay) && delay > 0.0 ? static_cast<int>(std::min(delay, 2.0e9)) : 0);
  engine.SideChain.EnabledSideChain = true;
  engine.SideChain.UpdateLowHighPass(rate);
  engine.ResizeChannels(Plugin.GetProcessChannelCount());
}

bool YLFO::UpdateModulatorsActive(YAudioPlugin& plugin) {
  bool active = false;
  for (YPluginFeature* feature : plugin.GetLfos()) {
    const YLFO* lfo = dynamic_cast<const YLFO*>(feature);
    if (lfo != nullptr && lfo->enabled && !lfo->Held && lfo->GetLinkCount() > 0) {
      active = true;
      break;
    }
  }
  // The block start recomputes the flag too; this store only makes the change seen sooner.
  plugin.SetLfosActive(active ? 1 : 0);
  return active;
}

void YLFO::OnModulatorsActiveChanged(YParameterRecord&) { UpdateModulatorsActive(Plugin); }

void YLFO::OnEnabledChanged(YParameterRecord&) {
  const bool now = enabled;
  if (now == PreviousEnabled) return;
  PreviousEnabled = now;
  if (!RestoreWhenDisabled) return;
  // Only the list lock, and under it only the targets' own setters: the processing lock is never
  // taken here, so the order processing, then list, holds.
  YLocker locker(&ListLock);
  const auto rowParameter = [this](std::int32_t row) -> YParameterBase* {
    return row >= 0 && row < Owner->GetHostRowCount() ? Owner->GetHostRowParameter(row) : nullptr;
  };
  for (YParameterLink* link : Links) {
    if (now) {
      YParameterBase* target = rowParameter(link->ParameterIndex);
      link->SavedTargetValue = target != nullptr ? target->GetNormalized() : 0.0;
      continue;
    }
    const double saved = link->SavedTargetValue;
    if (!link->ParameterEnabled || !(saved >= 0.0)) continue;
    YParameterBase* target = rowParameter(link->ParameterIndex);
    if (target == nullptr || !target->SetNormalized(saved)) continue;
    if (YParameterBase* again = rowParameter(link->ParameterIndex)) again->SetNowNormalized(saved);
  }
}
