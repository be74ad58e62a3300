/*
 * Saving and loading share one path: the helpers ask the context for its direction and either
 * write a member or read it back. YLFO::Store handles the common settings first and settles Mode,
 * then Mode selects which group functions store and, on a load, which reset instead. Mode must
 * therefore be final before the first group is chosen. The follower and envelope modes share the
 * analysis settings held by followerEngine, which is created on demand. Parts that need audio
 * inputs are skipped in both directions when there are none.
 */
#include <algorithm>
#include <cmath>

#include "foundation/threads/RelaxedAccess.h"
#include "modulation/modulators/ModulatorKeywords.h"
#include "modulation/modulators/YLFO.h"
#include "plugin/base/YAudioPlugin.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

// The stored form of one modulator. Store defaults are part of that form and differ from the
// parameter defaults in places ("Frequency" 0.1, pitch "Speed" 1.0): stored states rely on them.
// Groups of the modes an item does not describe go back to their parameter defaults, so a loaded
// modulator carries nothing of another mode. Every value read back is brought into the range its
// user indexes or divides by.

namespace {

constexpr double kStoredFrequencyDefault = 0.1;
// 1/√2, the Q at which a second-order filter is as flat as it can be without a resonant peak.
constexpr double kQ = 0.7071067811865476;

// Adds the sub-item when it is missing, during a load as well. Code that must know whether an item
// was present has to ask FindSubItem before calling this.
YStoreContext Child(const YStoreContext& context, const YString& name) {
  return context.WithItem(context.item->GetOrAddSubItem(name));
}

// A choice written as its word whatever its value; an empty or unknown word loads the first one.
template <int N>
void StoreWord(const YStoreContext& context, const YString& key, std::int32_t& value, YKeywordTable<N>& words,
               std::int32_t defaultIndex) {
  // Saving returns here, so defaultIndex matters to loads alone.
  if (context.IsSaving()) {
    StoreKeywordDetail::Write(*context.item, key, words.GetKeyword(value));
    return;
  }
  StoreKeyword<std::int32_t>(context, key, value, words, defaultIndex, 0);
  // A negative index, such as -1, becomes 0; a later save hands value to GetKeyword, so it must
  // not stay negative.
  if (value < 1) value = 0;
}

// The default is fixed at the call, apart from the parameter's own, so a change to the parameter's
// default does not alter how stored states load.
void StoreNumber(const YStoreContext& context, const YString& key, YDoubleParameter& parameter, double defaultValue) {
  parameter.StoreUnderKey(context, key, defaultValue);
}

// The parameter's own default is the store default.
template <class P>
void StoreNumber(const YStoreContext& context, const YString& key, P& parameter) {
  // Changing Value.Default of a parameter stored this way also changes the stored form.
  parameter.StoreUnderKey(context, key, parameter.Value.Default);
}

// The default is clamped before SyncApplied, so what is synchronised already lies within the
// range.
template <class P>
void ResetNumber(P& parameter) {
  parameter.Value.SetDefault();
  parameter.Value.Clamp();
  parameter.SyncApplied();
}

// The fold over the comma operator resets the parameters from left to right, and they may be of
// different types.
template <class... P>
void ResetNumbers(P&... parameters) {
  (ResetNumber(parameters), ...);
}

// The value passes through a local because the switch lives behind Target, which is written with
// RelaxedStore and on loads alone; a save leaves it untouched.
void StoreSwitch(const YStoreContext& context, const YString& key, YBoolParameter& parameter, bool defaultValue) {
  bool value = parameter.Get();
  StoreBool(context, key, value, defaultValue);
  if (!context.IsSaving()) RelaxedStore(*parameter.Target, value);
}

// The default itself is clamped, so a range that excludes it yields the nearest bound. Min must
// not exceed Max, as std::clamp requires.
template <class P>
void ResetInteger(P& parameter) {
  parameter.Value.Assign(std::clamp(parameter.Value.Default, parameter.Value.Min, parameter.Value.Max));
}

// An integer parameter whose loaded value is kept within its range ("FFT size" is a power of two
// of it).
template <class P>
void StoreInteger(const YStoreContext& context, const YString& key, P& parameter, std::int32_t defaultValue) {
  // The default is clamped on loading too. For "FFTSize" a value of 12 means 2^12 = 4096 points.
  std::int32_t value = parameter.Value.Get();
  StoreInt32(context, key, value, defaultValue);
  if (!context.IsSaving()) parameter.Value.Assign(std::clamp(value, parameter.Value.Min, parameter.Value.Max));
}

// For plain integers that carry no range of their own. With bounds 0 and 127, a stored 200 loads
// as 127 and -3 as 0; a save writes the value as it stands.
void StoreBounded(const YStoreContext& context, const YString& key, std::int32_t& value, std::int32_t defaultValue,
                  std::int32_t low, std::int32_t high) {
  StoreInt32(context, key, value, defaultValue);
  if (!context.IsSaving()) value = std::clamp(value, low, high);
}

// How the follower, the envelope and the randomizer read their value through the shape.
template <class Part>
void StoreProjection(const YStoreContext& context, Part& part) {
  // The three parts use the same keys without clashing because their callers pass different items:
  // "Envelope", "AudioEnvelope" and "Random".
  StoreBool(context, "Project", part.Project, true);
  StoreNumber(context, "PhaseShift", part.Phase, 0.75);
  StoreNumber(context, "IntervalSize", part.IntervalSize, 0.5);
}

template <class Part>
void ResetProjection(Part& part) {
  part.Project = true;
  ResetNumbers(part.Phase, part.IntervalSize);
}

// The band-pass in front of the follower's and the envelope's level analysis.
template <class Part>
void StoreBandpass(const YStoreContext& context, Part& part) {
  part.BandpassMin.Store(context, "BandPassMin", part.BandpassMin.Value.Default);
  part.BandpassMax.Store(context, "BandPassMax", part.BandpassMax.Value.Default);
  StoreNumber(context, "BandPassQ", part.BandpassQ, kQ);
}

template <class Part>
void ResetBandpass(Part& part) {
  ResetNumbers(part.BandpassMin, part.BandpassMax, part.BandpassQ);
}

// Tells whether an item that Child may just have added received any content.
bool IsEmptyItem(const YXMLItem& item) { return item.GetAttributeCount() == 0 && item.GetSubItemCount() == 0; }

}  // namespace

// The context is the "Envelope" item, not the modulator's own, so its "Threshold" and "Attack" are
// separate from those in "AudioEnvelope".
void YLFO::StoreFollowerGroup(const YStoreContext& context) {
  YLFOFollower& f = FollowerPart;
  StoreNumber(context, "LFOModulation", f.LFOModulation, 0.0);
  StoreNumber(context, "Attack", f.Attack, 0.01);
  StoreNumber(context, "Release", f.Release, 0.1);
  StoreWord(context, "ReleaseTimeMode", f.ReleaseTimeMode, ReleaseTimeModeKeywords, 0);
  StoreNumber(context, "Hold", f.Hold, 0.0);
  StoreNumber(context, "RMSLength", f.RMSLength, 0.01);
  StoreNumber(context, "Delay", f.Delay, 0.0);
  StoreProjection(context, f);
  StoreBool(context, "Maximize", f.Maximize, false);
  StoreWord(context, "FollowerMode", f.FollowerMode, FollowerModeKeywords, 0);
  StoreNumber(context, "LevelMin", f.LevelMin, -50.0);
  StoreNumber(context, "LevelMax", f.LevelMax, 0.0);
  StoreNumber(context, "Threshold", f.Threshold, 0.025);
  FollowerMeters.Store(Child(context, "Meters2"));
  StoreBandpass(context, f);
}

// Word choices return to index 0, the same default StoreFollowerGroup gives them.
void YLFO::ResetFollowerGroup() {
  YLFOFollower& f = FollowerPart;
  ResetNumbers(f.LFOModulation, f.Attack, f.Release, f.Hold, f.RMSLength, f.Delay, f.LevelMin, f.LevelMax, f.Threshold);
  ResetProjection(f);
  ResetBandpass(f);
  f.ReleaseTimeMode = 0;
  f.Maximize = false;
  f.FollowerMode = 0;
}

// Dereferences followerEngine unchecked, so the caller must make sure it exists: StoreAnalysis
// creates it first, and Store tests the pointer.
void YLFO::ResetEngineSettings() {
  followerEngine->DetectorSettings.SetDefaults();
  followerEngine->Detector.ResetShapes();
  followerEngine->SideChain.SetDefaults();
}

// Takes two items: the modulation amounts and TransientMode belong to the modulator's own item,
// while the detector and side-chain settings sit under "Advanced" in the envelope item.
void YLFO::StoreAnalysis(const YStoreContext& context, const YStoreContext& envelope) {
  const bool saving = context.IsSaving();
  // Needed for saving as well, since the settings written below are read out of the engine.
  if (!followerEngine) CreateFollowerEngine();
  StoreNumber(context, "PitchModulation", PitchModulation, 0.0);
  StoreNumber(context, "TransientModulation", TransientModulation, 0.0);
  StoreWord(context, "TransientMode", TransientMode, TransientModeKeywords, 0);
  YFollowerEngine& engine = *followerEngine;
  // FindSubItem has to come before Child, which would add "Advanced" and hide that it was absent.
  if (!saving && envelope.item->FindSubItem(YString("Advanced")) == nullptr) {
    ResetEngineSettings();
  } else {
    const YStoreContext advanced = Child(envelope, "Advanced");
    // The detector settings go first because the modes they load decide whether the custom shapes
    // are read below.
    engine.DetectorSettings.Store(advanced);
    if (engine.DetectorSettings.AttackMode >= YLevelDetectorSettings::Custom) {
      engine.Detector.GetCustomShapes().AttackShape.Store(Child(advanced, "CustomAttackShape"), true);
    }
    if (engine.DetectorSettings.ReleaseMode >= YLevelDetectorSettings::Custom) {
      engine.Detector.GetCustomShapes().ReleaseShape.Store(Child(advanced, "CustomReleaseShape"), true);
    }
    engine.SideChain.Store(advanced, true);
  }
  // Both branches above can change the side chain, so its curve is brought up to date after them.
  if (!saving) engine.SideChain.UpdateEqCurve();
}

// The MIDI part, modulation, trigger switch and projection are stored with or without audio
// inputs; the flag covers just the detector settings and the band-pass.
void YLFO::StoreEnvelopeGroup(const YStoreContext& context, bool audio) {
  YLFOEnvelope& e = EnvelopePart;
  const YStoreContext midi = Child(context, "MIDIEnvelope");
  e.ADSR.Store(midi);
  StoreWord(midi, "ActionOn", e.ActionOn, MIDIActionKeywords, YLFOEnvelope::StartSingle);
  StoreWord(midi, "ActionOff", e.ActionOff, MIDIActionKeywords, YLFOEnvelope::StopSingle);
  StoreBounded(midi, "MIDIChannel", e.Channel, 0, 0, 16);
  StoreBounded(midi, "MIDINoteMin", e.LowestNote, 0, 0, 127);
  StoreBounded(midi, "MIDINoteMax", e.HighestNote, 127, 0, 127);
  const YStoreContext a = Child(context, "AudioEnvelope");
  StoreNumber(a, "LFOModulation", e.LFOModulation, 0.0);
  StoreSwitch(a, "Trigger", e.Trigger, e.Trigger.Default);
  if (audio) {
    // Under this key lies the word for the trigger source, not a level; the levels are
    // "ThresholdOn" and "ThresholdOff".
    StoreWord(a, "Threshold", e.TriggerSource, EnvelopeTriggerSourceKeywords, YLFOEnvelope::Audio);
    StoreNumber(a, "ThresholdOn", e.ThresholdOn);
    StoreNumber(a, "ThresholdOff", e.ThresholdOff);
    StoreNumber(a, "Attack", e.DetectorAttack);
    StoreNumber(a, "Release", e.DetectorRelease);
    StoreWord(a, "ReleaseTimeMode", e.ReleaseTimeMode, ReleaseTimeModeKeywords, 0);
    StoreNumber(a, "Hold", e.DetectorHold);
    StoreNumber(a, "RMSLength", e.RMSLength);
    StoreBandpass(a, e);
  }
  StoreProjection(a, e);
  EnvelopeMeters.Store(Child(a, "Meters2"));
}

void YLFO::ResetEnvelopeGroup(bool audio) {
  YLFOEnvelope& e = EnvelopePart;
  e.ActionOn = YLFOEnvelope::StartSingle;
  e.ActionOff = YLFOEnvelope::StopSingle;
  ResetNumber(e.LFOModulation);
  // Written through Target with RelaxedStore, the same way StoreSwitch loads it.
  RelaxedStore(*e.Trigger.Target, e.Trigger.Default);
  if (audio) {
    e.TriggerSource = YLFOEnvelope::Audio;
    e.ReleaseTimeMode = 0;
    ResetNumbers(e.ThresholdOn, e.ThresholdOff, e.DetectorAttack, e.DetectorRelease, e.DetectorHold, e.RMSLength);
    ResetBandpass(e);
  }
  ResetProjection(e);
}

void YLFO::StoreRandomizerGroup(const YStoreContext& context) {
  YLFORandomizer& r = RandomizerPart;
  StoreNumber(context, "LFOModulation", r.LFOModulation, 0.0);
  StoreNumber(context, "Speed", r.Speed, 0.0);
  StoreNumber(context, "Smoothness", r.Smoothness, 1.0);
  // This "Mode" lies in the "Random" item and so does not collide with the modulator's own "Mode".
  StoreWord(context, "Mode", r.RandomMode, RandomModeKeywords, YLFORandomizer::Smooth);
  StoreBool(context, "SyncToLFO", r.SyncToLFO, false);
  StoreBool(context, "EachTargetDifferent", r.EachTargetDifferent, false);
  StoreProjection(context, r);
  StoreBool(context, "TrueRandom", r.TrueRandom, false);
}

void YLFO::ResetRandomizerGroup() {
  YLFORandomizer& r = RandomizerPart;
  ResetNumbers(r.LFOModulation, r.Speed, r.Smoothness);
  ResetProjection(r);
  r.RandomMode = YLFORandomizer::Smooth;
  r.SyncToLFO = false;
  r.EachTargetDifferent = false;
  r.TrueRandom = false;
}

// The shift is split over three keys: octaves and semitones are integers clamped on loading, while
// cents are stored as a number.
void YLFO::StorePitchGroup(const YStoreContext& context) {
  YLFOPitch& p = PitchPart;
  StoreNumber(context, "LFOModulation", p.LFOModulation, 0.0);
  StoreInteger(context, "ShiftOctaves", p.Shift.Octaves, 0);
  StoreInteger(context, "ShiftSemitones", p.Shift.Semitones, 0);
  StoreNumber(context, "ShiftCents", p.Shift.Cents, 0.0);
  StoreNumber(context, "MinFrequency", p.MinFrequency, YLFOPitch::kLowest);
  StoreNumber(context, "MaxFrequency", p.MaxFrequency, YLFOPitch::kHighest);
  StoreNumber(context, "MinFrequencyRec", p.MinRecognizedFrequency, 1.6989700043360187);
  StoreNumber(context, "MaxFrequencyRec", p.MaxRecognizedFrequency, YLFOPitch::kHighest);
  p.DetectionMode.StoreItem(context, "PitchDetectionMode");
  StoreNumber(context, "Stabilization", p.Stabilization, 0.0);
  StoreNumber(context, "Speed", p.Speed, 1.0);
  StoreNumber(context, "Threshold", p.Threshold, 0.0);
  StoreNumber(context, "Accuracy", p.DetectionAccuracy, 0.8);
  StoreInteger(context, "FFTSize", p.FFTSize, 12);
  StoreBool(context, "AutoTuneEnable", p.AutoTuneEnable, false);
  StoreNumber(context, "AutoTuneSpeed", p.AutoTuneSpeed, 0.5);
  StoreNumber(context, "AutoTuneDepth", p.AutoTuneDepth, 0.5);
}

void YLFO::ResetPitchGroup() {
  YLFOPitch& p = PitchPart;
  ResetNumbers(p.LFOModulation, p.Shift.Cents, p.MinFrequency, p.MaxFrequency, p.MinRecognizedFrequency,
               p.MaxRecognizedFrequency, p.Stabilization, p.Speed, p.Threshold, p.DetectionAccuracy, p.AutoTuneSpeed,
               p.AutoTuneDepth);
  ResetInteger(p.Shift.Octaves);
  ResetInteger(p.Shift.Semitones);
  ResetInteger(p.FFTSize);
  p.DetectionMode.Value.Assign(p.DetectionMode.Value.Default);
  // Assign is followed by an explicit notification here, which ResetInteger does not give for the
  // integer parameters.
  p.DetectionMode.PostValueChanged();
  p.AutoTuneEnable = false;
}

// A failure of the tree or of a conversion passes on and leaves a partial load, which the
// plug-in's guard around its modulator section answers.
void YLFO::Store(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  const bool audio = HasAudioInputs();

  // The edited value goes through a local so that a load can be clamped before it reaches the
  // parameter: a stored 500 becomes 100, and 0 becomes 0.001.
  double frequency = Frequency.GetEdited();
  StoreDouble(context, "Frequency", frequency, kStoredFrequencyDefault);
  if (!saving) {
    // A value outside the range, which only an edited file holds, would race the phase.
    Frequency.Value.Put(std::clamp(frequency, 0.001, 100.0));
    Frequency.Value.MarkChanged();
  }
  Frequency.SyncApplied();

  StoreBool(context, "RestoreWhenDisabled", RestoreWhenDisabled, false);
  StoreInt32(context, "PhaseSyncGroup", PhaseSyncGroup, 0);
  // Negative groups become 0; no upper bound is applied here.
  if (!saving) PhaseSyncGroup = std::max(PhaseSyncGroup, 0);
  StoreWord(context, "Mode", Mode, ModulatorModeKeywords, Normal);
  // With any other number of input buses the switch is neither written nor read, and a load leaves
  // it as it was.
  if (Plugin.GetInputBusCount() == 2) StoreSwitch(context, "SideChain", SideChain, false);

  {
    const YStoreContext reset = Child(context, "MIDIReset");
    // The qualified name matters: a plain Store(reset) would call this function again.
    YMIDITrigger::Store(reset);
    if (Plugin.GetArpeggiator()) StoreBool(reset, "ArpReset", ArpReset, false);
    // Child adds the item in either direction, so one left without content is removed again.
    if (IsEmptyItem(*reset.item)) reset.item->Delete();
  }

  if (audio) {
    const YStoreContext envelope = Child(context, "Envelope");
    // On a load this attribute overrides the "Mode" word read above: true gives Follower, false
    // gives Normal. It must be applied before the groups below are chosen.
    if (!saving && envelope.item->HasAttribute("Enabled")) {
      Mode = envelope.item->GetAttribute().AsBool() ? Follower : Normal;
    }
    if (Mode == Follower) {
      StoreFollowerGroup(envelope);
    } else if (!saving) {
      ResetFollowerGroup();
    }
    if (Mode == Follower || Mode == Envelope) {
      StoreAnalysis(context, envelope);
    } else if (!saving) {
      ResetNumbers(PitchModulation, TransientModulation);
      TransientMode = 0;
      // Where feedback channels are enabled, the load below replaces this value, so the zero lasts
      // only where they are disabled.
      if (Mode == Pitch) FeedbackChannel = 0;
      // An engine is not created merely to be reset.
      if (followerEngine) ResetEngineSettings();
    }
    if (Plugin.GetFeedbackChannelsEnabled()) {
      StoreInt32(envelope, "FeedbackChannel", FeedbackChannel, 0);
      if (!saving) FeedbackChannel = std::max(FeedbackChannel, 0);
    }
  }

  // Stands outside the audio block because the envelope can also be driven by MIDI, which needs no
  // audio inputs.
  if (Mode == Envelope) {
    StoreEnvelopeGroup(context, audio);
  } else if (!saving) {
    ResetEnvelopeGroup(audio);
  }
  if (Mode == Random) {
    StoreRandomizerGroup(Child(context, "Random"));
  } else if (!saving) {
    ResetRandomizerGroup();
  }
  if (audio) {
    // Unlike the envelope and the randomizer, the pitch group is neither stored nor reset without
    // audio inputs.
    if (Mode == Pitch) {
      StorePitchGroup(Child(context, "Pitch"));
    } else if (!saving) {
      ResetPitchGroup();
    }
  }

  // Signal and sync settings are stored whatever the mode, so they have no reset counterpart here.
  Generator.Store(Child(context, "Signal"));
  Sync.Store(Child(context, "Sync"));

  if (!saving) {
    Suspended = false;
    // Ramps scheduled before the load would carry the targets to values of the old settings.
    Plugin.RequestRampReset();
  }
  Held = false;
  StoreBool(context, "ParameterRangesEnabled", ParameterRangesEnabled, true);
  // A loaded true survives only if a "Parameter" item exists; with the attribute true or absent
  // and no such item, the flag ends up false. FindSubItem is used because Child would add the
  // item.
  if (!saving && ParameterRangesEnabled && context.item->FindSubItem(YString("Parameter")) == nullptr) {
    ParameterRangesEnabled = false;
  }
}
