// The definitions of a modulator's parameters: names, help texts, ranges, defaults and centres,
// and the switches that belong with a fresh modulator.

#include "foundation/math/LogFrequencyRange.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/Vocabularies.h"
#include "modulation/modulators/YLFO.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/links/YParameterLink.h"

namespace {

// Shared, like the interval text, by the follower, the envelope and the randomizer through
// DefineProjection, so a change of wording shows in all three.
constexpr char kPhaseHelp[] =
    "<name>Phase</name> defines the offset from zero of the signal curve. By default it is 75%, because when you "
    "look at common oscillator shapes, such as a sine or triangle, at position 75% its value is minimal. Then when "
    "you look at the right side, the value is growing up to the 25%, where it becomes the maximum.";
constexpr char kIntervalHelp[] =
    "<name>Interval</name> defines the size of the interval from the oscillator shape in addition to "
    "<control>Phase</control>. As a result, phase defines where you start on the shape and interval specifies size "
    "of the window on the shape. Default value is 50% as for example sine grows from minimum to maximum in 50% of "
    "the period.";
constexpr char kBandpassQHelp[] = "<name>Q</name> defines the bandwidth for the high-pass and low-pass filters.";
constexpr char kLevelFormat[] = "{+0.2} dB";

// The centre of the phase kinds, as their own set-up leaves it.
constexpr double kPhaseCentre = -0.0;

// Range, default and value of a numeric value, the range's steps derived again.
template <class Value, class Number>
void SetRangeAndDefault(Value& value, Number min, Number max, Number defaultValue) {
  // The limits are in place before the steps are derived from them and before the value is
  // assigned.
  value.Min = min;
  value.Max = max;
  value.UpdateSteps();
  value.Default = defaultValue;
  // A value that already equals its default is not assigned again.
  if (value.Get() != defaultValue) value.Assign(defaultValue);
}

// A continuous parameter named and reset; its stored key is its name. It belongs to the plug-in
// without joining the plug-in's own parameter list: the modulator registers it with the host.
template <class Parameter>
void DefineContinuous(YAudioPlugin& plugin, Parameter& parameter, const YString& name, const YString& help, double min,
                      double max, double defaultValue, double centre = 0.0) {
  SetRangeAndDefault(parameter.Value, min, max, defaultValue);
  // The empty third text is the stored key, which then falls back to the name. Renaming such a
  // parameter therefore changes the key under which its settings are stored.
  parameter.SetupContinuousParameter(nullptr, name, YString(), help);
  parameter.Plugin = &plugin;
  // Written after the set-up call, so the caller's centre wins over whatever that call leaves
  // behind.
  parameter.Value.Centre = centre;
}

// A mode's "LFO modulation", 0 to 1 from 0: how much of the LFO joins what the mode follows.
template <class Parameter>
void DefineLFOModulation(YAudioPlugin& plugin, Parameter& parameter, const char* joining, const char* alone) {
  // The two fragments complete the sentences begun here: joining follows "modulation " and alone
  // follows "uses only ". They need no spaces at their ends and no full stop.
  YString help("<name>LFO modulation</name> defines the amount of LFO modulation ");
  help.Append(YString::Literal(joining));
  help.Append(YString(". With 0% the modulator uses only "));
  help.Append(YString::Literal(alone));
  help.Append(YString("; with 100% the modulator does the same job as if the modulator were in <value>Normal</value> "
                      "mode. To set the LFO parameters switch to normal mode temporarily."));
  // The default 0 leaves the mode's own value alone in the blend; 1 yields the plain wave, as in
  // Normal mode.
  DefineContinuous(plugin, parameter, "LFO modulation", help, 0.0, 1.0, 0.0);
}

// "Phase" and "Interval size" of the follower, the envelope and the randomizer; "Project" starts off.
template <class Part>
void DefineProjection(YAudioPlugin& plugin, Part& part) {
  // With Project off, Phase and Interval size have no effect: a 0 to 1 value is mapped straight to
  // -1 to 1.
  part.Project = false;
  // The defaults of 0.75 and 0.5 make the values 0 to 1 read the wave from 0.75 through 1 to 0.25,
  // which is the rising half of a sine.
  DefineContinuous(plugin, part.Phase, "Phase", kPhaseHelp, 0.0, 1.0, 0.75, kPhaseCentre);
  // An interval of 2 spans two whole cycles. Together with a phase of 1 the position reaches 3,
  // which WaveAt wraps.
  DefineContinuous(plugin, part.IntervalSize, "Interval size", kIntervalHelp, 0.0, 2.0, 0.5, kPhaseCentre);
}

void DefineSwitch(YAudioPlugin& plugin, YBoolParameter& parameter, const YString& name, const YString& help,
                  std::int32_t variant) {
  // As with the continuous parameters, no owner is passed to the set-up and the plug-in is
  // attached by hand on the next line.
  parameter.SetupBoolParameter(nullptr, name, YString(), help, false, variant, true);
  parameter.Plugin = &plugin;
}

// The follower's two level ends share one example of the range they span.
YString WithLevelRangeExample(YString help) {
  // The help text arrives by value, so the appended example doesn't touch the caller's string. It
  // starts with a space to follow the full stop before it.
  help.Append(YString(" For example if you set the minimum / maximum levels to -50dB ... -20dB, then an input level "
                      "of -50dB or lower results in a value of 0% and an input level at -20dB or above results in "
                      "100%."));
  return help;
}

void DefineLevel(YAudioPlugin& plugin, YFormattedParameter& parameter, const YString& name, const YString& help, double min,
                 double defaultValue, double centre = 0.0) {
  parameter.Value.Format = kLevelFormat;
  // The upper end is 0 dB for all levels defined here. The lower end varies: -120 dB for the
  // follower's range, -80 dB for the envelope's thresholds.
  DefineContinuous(plugin, parameter, name, help, min, 0.0, defaultValue, centre);
}

// "Bandpass min", "Bandpass max" and "Bandpass Q" of the follower and the envelope.
template <class Part>
void DefineBandpass(YAudioPlugin& plugin, Part& part, const YString& minHelp, const YString& maxHelp) {
  // The defaults of both frequencies sit at opposite ends of the same range, the state in which
  // the band-pass is off according to the help texts. The two limits must stay the same for both
  // parameters if that is to hold.
  DefineContinuous(plugin, part.BandpassMin, "Bandpass min", minHelp, kAudibleLowHertz, kAudibleHighHertz, kAudibleLowHertz);
  DefineContinuous(plugin, part.BandpassMax, "Bandpass max", maxHelp, kAudibleLowHertz, kAudibleHighHertz, kAudibleHighHertz, 1.0);
  part.BandpassQ.Value.Format = "{0.4}";
  // The default is 1 / sqrt(2), the Q of a second-order Butterworth filter. AnalyseFollowerInput
  // hands this one value to both the low and the high side of the filter.
  DefineContinuous(plugin, part.BandpassQ, "Bandpass Q", kBandpassQHelp, 0.05, 10.0, 0.7071067811865476);
}

// Looks up a help text that is shared across the library by its key, so the wording isn't repeated
// here.
YString NamedText(const YString& name) { return YLibraryGlobals::Get().GetText(name); }

}  // namespace

// Puts the modulator back to its fresh state: the general parameters first, then one group per
// mode, and the change flags at the end. The follower and pitch groups depend on audio inputs, so
// the set of defined parameters differs between plug-ins.
void YLFO::InitParameters() {
  YParameterList::Reset();
  DefineSwitch(Plugin, Enabled, "Enabled", "", 0);
  // Matches the switch just defined as off, so that the next switch-on is seen as a change.
  PreviousEnabled = false;
  if (!enabledHandlersAttached) {
    // Once only: InitParameters runs again after loads, and the handlers must not pile up.
    Enabled.AppliedEvent.AddHandler(this, &YLFO::OnModulatorsActiveChanged);
    Enabled.AppliedEvent.AddHandler(this, &YLFO::OnEnabledChanged);
    // Nothing in this method clears the flag again, so a later reset keeps the handlers already
    // attached.
    enabledHandlersAttached = true;
  }
  RestoreWhenDisabled = false;
  PhaseSyncGroup = 0;

  // In hertz, as ProcessBlock divides it by the sample rate. The lowest setting of 0.001 gives a
  // cycle of 1000 seconds.
  DefineContinuous(Plugin, Frequency, "Frequency", "<name>Frequency</name> defines the modulation speed.", 0.001,
                   100.0, 1.0);
  // A looping wave starts at its beginning, because 1.0 wraps to 0. A single shot counts as
  // already finished, so it rests at its end until a reset starts it.
  Phase = 1.0;
  FollowerValue = 0.0;
  EnvelopeValue = 0.0;

  // Turning it on has an effect in ComputeModeValue when the plug-in has at least two input buses;
  // otherwise the regular input is analysed.
  DefineSwitch(Plugin, SideChain, "Side-chain",
               "<name>Side-chain input</name> makes the modulator analyze the side-chain input instead of the regular "
               "input.",
               1);
  FeedbackChannel = 0;
  DefineSwitch(Plugin, MIDIResetParameter, "MIDI reset parameter", "", 0);
  // Starts as off, like the switch itself, so that the first switch-on counts as an edge and
  // restarts the phase.
  PreviousMIDIReset = false;
  ArpReset = false;
  Mode = Normal;
  TransientMode = 0;

  // Without audio inputs the follower and pitch parameters are not defined. That is why
  // ComputeModeValue turns those two modes into Normal before it would read them.
  const bool audio = HasAudioInputs();
  if (audio) {
    // The engine may not exist yet, as it is made by the set-up, by a load or on first use. One
    // that does exist keeps its own copies of the settings, which have to go back to their
    // defaults as well.
    if (followerEngine) {
      followerEngine->DetectorSettings.SetDefaults();
      followerEngine->Detector.ResetShapes();
      followerEngine->SideChain.SetDefaults();
    }
    DefineFollowerGroup();
  }
  DefineEnvelopeGroup(audio);
  DefineRandomizerGroup();
  if (audio) DefinePitchGroup();
  // Cleared after the groups, so that a change marked while they were being defined doesn't send
  // the next sub-block into UpdateDetectorSettings. Relaxed order is enough for the flag itself,
  // but it orders no other data between threads.
  FollowerChanged.store(false, std::memory_order_relaxed);
  EnvelopeChanged.store(false, std::memory_order_relaxed);
}

void YLFO::DefineFollowerGroup() {
  YLFOFollower& f = FollowerPart;
  DefineLFOModulation(Plugin, f.LFOModulation, "to be applied in addition to the follower", "the follower");
  f.Maximize = false;
  // Mode 2 is the decibel scale in ComputeModeValue: a level halfway between the two ends in
  // decibels gives 0.5.
  f.FollowerMode = 2;
  // With the default ends of -50 and 0 dB, an input at -25 dB gives a follower value of 50%.
  DefineLevel(Plugin, f.LevelMin, "Level min",
              WithLevelRangeExample("<name>Level min</name> defines the minimum input level that is transformed into "
                                    "a modulator value of 0%."),
              -120.0, -50.0);
  // A maximum less than 1 dB above the minimum isn't corrected here. ComputeModeValue raises it on
  // the fly: with a minimum of -20 and a maximum of -40 it works with -19.
  DefineLevel(Plugin, f.LevelMax, "Level max",
              WithLevelRangeExample("<name>Level max</name> defines the maximum input level that is transformed into "
                                    "a modulator value of 100%."),
              -120.0, 0.0, 1.0);
  const YString attack = NamedText("D_Attack");
  const YString release = NamedText("D_Release");
  const YString hold = NamedText("D_PeakHold");
  DefineContinuous(Plugin, f.Attack, "Attack", "", 0.0, 1.0, 0.01);
  // The shared text is put in after the set-up, which was given an empty one. Setting it earlier
  // would let the set-up replace it.
  f.Attack.HelpText = attack;
  DefineContinuous(Plugin, f.Release, "Release", "", 0.0, 10.0, 0.1);
  f.Release.HelpText = release;
  f.ReleaseTimeMode = 0;
  DefineContinuous(Plugin, f.Hold, "Hold", "", 0.0, 10.0, 0.0);
  f.Hold.HelpText = hold;
  // The follower takes the library's general RMS text, while the envelope has its own, which
  // explains the effect on note-on and note-off events.
  DefineContinuous(Plugin, f.RMSLength, "RMS length", "", 0.0, 1.0, 0.01);
  f.RMSLength.HelpText = NamedText("D_RMSLength");
  DefineContinuous(Plugin, f.Delay, "Delay",
                   "<name>Delay</name> defines how much the follower output should be delayed. It is a powerful way to "
                   "keep attacks intact for example.",
                   0.0, 10.0, 0.0);
  DefineProjection(Plugin, f);
  // Read while Maximize is on, and compared with the sum of squares over the channels. At the
  // default 0.025, a mono sample of 0.2 (squared 0.04) counts as 1 and one of 0.1 (squared 0.01)
  // as 0.
  DefineContinuous(Plugin, f.Threshold, "Threshold",
                   "<name>Maximize</name> enables threshold-based maximization. Normally the input signal is used to "
                   "drive the level follower. In this mode however each input sample is treated as 0 or 1, depending "
                   "on whether it is below or above the threshold. As a result you can get very fast and sharp "
                   "transitions.",
                   0.0, 1.0, 0.025);
  DefineBandpass(Plugin, f,
                 "<name>Minimum</name> defines the high-pass filter cut-off frequency. The band-pass is disabled if "
                 "both the minimum and maximum frequencies are set to their limits, thus from 20Hz to 20kHz.",
                 "<name>Maximum</name> defines the low-pass filter cut-off frequency. The band-pass is disabled if both "
                 "the minimum and maximum frequencies are set to their limits, thus from 20Hz to 20kHz.");
  // Belongs to the modulator, not to the follower part, since the audio gate of the envelope runs
  // through the same analysis. At the default 0 BlendPitchAndTransients skips the pitch detector
  // altogether, which saves its cost.
  DefineContinuous(
      Plugin, PitchModulation, "Pitch modulation",
      "<name>Pitch modulation</name> lets you employ the pitch detector (configurable from the <reference>Pitch "
      "tab</reference>) in the detector. This may sound odd at first, but thinking of the input signal, you may "
      "measure its level, but you can also measure other properties, such as its pitch, and use them in exactly the "
      "same way. While an input level is usually understood as a value in decibels, pitch is a frequency in Hz, so "
      "the plugin smartly transforms the frequency to mimic the level axis. When you look at the detector graph "
      "afterwards, you can hardly tell the exact pitch in Hz, but that's not really relevant or necessary.<p>What is "
      "this for? Let's show it with an example. Let's say you have an instrument, say a bass, which is playing "
      "legato, and you want some kind of effect at the beginning of the note (in case of "
      "<reference>Follower</reference> mode) or you just want to restart some kind of filter at the beginning of "
      "each note (in case of <reference>Envelope</reference> mode). But since the performance is legato, meaning "
      "there are no gaps in between the notes, the level graph is just a steady horizontal line, which is pretty much "
      "useless for us. The pitch modulation lets you replace this horizontal line with something much more useful - "
      "the pitch. While the level isn't changing much at all, the pitch is changing. The plugin then takes the actual "
      "pitch as the input signal, so you can let the plugin follow it in some way, start envelopes when a certain "
      "pitch is exceeded, or using <reference>Transformation</reference> you can even let the plugin restart an "
      "envelope every time the pitch changes. By setting the pitch modulation half-way you can let the plugin react "
      "to both properties, the level and the pitch.",
      0.0, 1.0, 0.0);
  // Shared by the follower and the audio gate in the same way. It works on the levels after the
  // pitch blend, so with both turned up it reacts to transients of the blended signal. At 0 the
  // transient stage is skipped.
  DefineContinuous(Plugin, TransientModulation, "Transient modulation",
                   "<name>Transient modulation</name> lets you detect transients and blend that detection with the "
                   "control signal. This way you may let the modulator be controlled not by level (alone or in "
                   "combination with pitch for example), but also by transients detected in either of these "
                   "properties - level or pitch.",
                   0.0, 1.0, 0.0);
}

void YLFO::DefineEnvelopeGroup(bool audio) {
  YLFOEnvelope& e = EnvelopePart;
  DefineLFOModulation(Plugin, e.LFOModulation, "applied in addition to the envelope", "the envelope");
  // The choice for a plug-in without audio inputs; with them it is replaced by Audio further down.
  e.TriggerSource = YLFOEnvelope::MIDI;
  // The actions are not tied to one source: the audio gate runs them when it opens and closes, and
  // the Trigger switch when it goes on and off.
  e.ActionOn = YLFOEnvelope::StartSingle;
  e.ActionOff = YLFOEnvelope::StopSingle;
  DefineSwitch(Plugin, e.Trigger, "Trigger",
               "<name>Trigger</name> button serves for manual triggering. It can be associated to other modulators as "
               "well for example, so it enables you to trigger the envelope pretty much any way.",
               0);
  // Cleared before the fresh values go in, so that an older pending edit isn't taken for a new
  // one.
  e.ADSR.Changed.store(false, std::memory_order_relaxed);
  // These become the defaults of the envelope parameters when they are bound.
  e.ADSR.Edited.Attack = 0.02;
  e.ADSR.Edited.Release = 0.2;
  e.ADSR.Edited.Sustain = 1.0;
  // The thresholds and detector settings below are defined for audio inputs alone.
  // ComputeModeValue tests for those inputs before it calls ProcessAudioGate, which reads them.
  if (audio) {
    e.TriggerSource = YLFOEnvelope::Audio;
    // The defaults of -40 and -60 dB leave a gap of 20 dB. A level that wavers between 0.001 and
    // 0.01 in amplitude therefore neither starts nor stops the envelope.
    DefineLevel(Plugin, e.ThresholdOn, "Threshold on",
                "<name>Threshold On</name> defines the note-on level. When the input level rises above it the "
                "envelope is started. Then it stays into the sustain stage until the level falls below "
                "<reference>Threshold Off</reference> and the release stage is initiated.",
                -80.0, -40.0);
    DefineLevel(Plugin, e.ThresholdOff, "Threshold off",
                "<name>Threshold Off</name> defines the note off level. When the input level rises above "
                "<reference>Threshold On</reference>, the envelope is started. Then it stays into the sustain stage "
                "until the level falls below this threshold off and the release stage is initiated.",
                -80.0, -60.0);
    DefineContinuous(Plugin, e.DetectorAttack, "Detector Attack", "", 0.0, 1.0, 0.01);
    e.DetectorAttack.HelpText = NamedText("D_Attack");
    DefineContinuous(Plugin, e.DetectorRelease, "Detector Release", "", 0.0, 10.0, 0.01);
    e.DetectorRelease.HelpText = NamedText("D_Release");
    e.ReleaseTimeMode = 0;
    DefineContinuous(Plugin, e.DetectorHold, "Detector Hold", "", 0.0, 10.0, 0.02);
    e.DetectorHold.HelpText = NamedText("D_PeakHold");
    DefineContinuous(Plugin, e.RMSLength, "RMS length",
                     "<name>RMS length</name> defines the window length used for smoothing the input. In most cases "
                     "the input waveform contains lots of separate peaks and short transients. All of them would "
                     "generate note-on events and the spaces between them would similarly cause note-offs. RMS is used "
                     "to smooth the input. The longer the window, the longer interval it takes and the longer delay it "
                     "exhibits. If it is too short, unpredictable behaviour can be expected.",
                     0.0, 1.0, 0.02);
    // These are separate parameters from the follower's, but AnalyseFollowerInput loads them into
    // the same engine filter, which is redesigned when the values it is given differ from those in
    // place.
    DefineBandpass(Plugin, e,
                   "<name>Minimum</name> defines the high-pass filter cut-off frequency. The bandpass is disabled if "
                   "both frequencies are set to their limits, thus from 20Hz to 20kHz.",
                   "<name>Maximum</name> defines the low-pass filter cut-off frequency. The bandpass is disabled if "
                   "both frequencies are set to their limits, thus from 20Hz to 20kHz.");
  }
  // Outside the audio branch, because an envelope started by MIDI or by the Trigger switch is
  // projected too.
  DefineProjection(Plugin, e);
}

void YLFO::DefineRandomizerGroup() {
  YLFORandomizer& r = RandomizerPart;
  DefineLFOModulation(Plugin, r.LFOModulation, "applied in addition to the random generator", "the randomizer");
  // An exponent of two: 0 makes one step per unit of the transport position, 1 makes two, and -1
  // one step in two units. The ends of the range give factors of 1024 and 1 / 1024.
  DefineContinuous(Plugin, r.Speed, "Speed",
                   "<name>Speed</name> defines the speed of the random changes proportional to the current tempo. 0% "
                   "means that the speed is the same as your song's tempo.",
                   -10.0, 10.0, 0.0, 0.5);
  // Its role depends on the random mode. In Steps it sets the number of levels, with 1 leaving the
  // values unrounded; in the smooth mode it blends from straight lines at 0 to the cubic curve at
  // 1.
  DefineContinuous(Plugin, r.Smoothness, "Smoothness",
                   "<name>Smoothness</name> defines the amount of smoothing of the randomizer curve in order to "
                   "minimize abrupt edges.",
                   0.0, 1.0, 1.0);
  r.RandomMode = YLFORandomizer::Smooth;
  // All targets get the same value while this is off; when on, each of up to 64 targets has its
  // own slot.
  r.EachTargetDifferent = false;
  // While off, the steps follow the transport position, or a free-running count when there is
  // none; when on, they follow the modulator's phase.
  r.SyncToLFO = false;
  DefineProjection(Plugin, r);
  // While off, the values are hashed from the step number, so the same place in the song gives the
  // same values on each pass. When on, new keys are drawn from the shared random state as steps
  // change.
  r.TrueRandom = false;
  // With TrueRandom on, a new key is drawn when the step differs from this one, so a start at step
  // 0 keeps the stored keys until step 1.
  r.LastStep = 0;
}

void YLFO::DefinePitchGroup() {
  YLFOPitch& p = PitchPart;
  DefineLFOModulation(Plugin, p.LFOModulation, "applied in addition to the pitch detector", "the pitch detector");
  // For the whole-number shifts: a range symmetrical about 0, with 0 as the default. The lambda is
  // generic, so it doesn't depend on the exact type of either parameter.
  const auto defineShift = [this](auto& shift, const YString& name, const YString& help, std::int32_t range) {
    SetRangeAndDefault(shift.Value, -range, range, 0);
    shift.Setup(nullptr, name, YString(), help, 0);
    shift.Plugin = &Plugin;
    shift.Value.Centre = 0.5;
    shift.IntFlags = 0;
  };
  defineShift(p.Shift.Octaves, "Shift octaves",
              "<name>Octaves</name> shifts the detected pitch by the specified number of octaves.", 10);
  // The range of 24 semitones overlaps the octave shift: 12 semitones here equal one octave there,
  // and AnalysePitch adds the two.
  defineShift(p.Shift.Semitones, "Shift semitones",
              "<name>Semitones</name> shifts the detected pitch by the specified number of semitones.", 24);
  p.Shift.Cents.Value.Format = "{+0.1}";
  // 100 cents make one semitone, so the full range reaches one semitone either way. AnalysePitch
  // divides by 1200 to get octaves.
  DefineContinuous(Plugin, p.Shift.Cents, "Shift cents",
                   "<name>Cents</name> shifts the detected pitch by the specified number of cents of a semitone. The "
                   "actual pitch change is the sum of these 3 control values.",
                   -100.0, 100.0, 0.0);
  // Holds the decimal logarithm of the frequency, as do the three frequency parameters after it.
  // Equal distances on the control are therefore equal musical intervals.
  DefineContinuous(Plugin, p.MinFrequency, "Min frequency",
                   "<name>Min frequency</name> defines the frequency, which will cause the modulated parameters to "
                   "have their minimum values. This basically manipulates the range of the parameters, but it is based "
                   "on the frequency rather than on parameter values.",
                   YLFOPitch::kLowest, YLFOPitch::kHighest, YLFOPitch::kLowest);
  // If it isn't above Min frequency, AnalysePitch drops both settings and uses 20 Hz to 20 kHz for
  // that call.
  DefineContinuous(Plugin, p.MaxFrequency, "Max frequency",
                   "<name>Max frequency</name> defines the frequency, which will cause the modulated parameters to "
                   "have their maximum values. This basically manipulates the range of the parameters, but it is based "
                   "on the frequency rather than on parameter values.",
                   YLFOPitch::kLowest, YLFOPitch::kHighest, YLFOPitch::kHighest, 1.0);
  // The default is the decimal logarithm of 50, so recognition starts at 50 Hz. This limits what
  // the detector looks for, whereas Min frequency scales the result.
  DefineContinuous(Plugin, p.MinRecognizedFrequency, "Min recognized frequency",
                   "<name>Min frequency</name> defines the minimum recognizable frequency. Any frequency below this "
                   "value will be considered an error and ignored. For example the fundamental frequency of female "
                   "vocals rarely goes below 100 Hz, so it may be useful to set this value to this limit to ensure "
                   "that the detector won't pick up hum or vocal tract noises.",
                   YLFOPitch::kLowest, YLFOPitch::kHighest, 1.6989700043360187);
  // The default 3.0 stands for 1000 Hz.
  DefineContinuous(Plugin, p.MaxRecognizedFrequency, "Max recognized frequency",
                   "<name>Max frequency</name> defines the maximum recognizable frequency. Any frequency above this "
                   "value will be considered an error and ignored. For example the fundamental frequency of any vocal "
                   "rarely goes above 1000 Hz, so it may be useful to set this value to this limit to ensure the "
                   "detector won't pick harmonics as fundamental. <p>The pitch detector uses a smart search for "
                   "fundamentals and avoids harmonics. However if you set this value higher than 2200Hz, it's "
                   "technically impossible to avoid picking harmonics, so this smart search is disabled. This may be "
                   "useful for scientific audio analysis, but is not desired for common audio processing.",
                   YLFOPitch::kLowest, YLFOPitch::kHighest, 3.0, 1.0);
  const auto& modes = Vocabularies::PitchDetectionMode;
  // Names and count come from the same vocabulary, so they can't drift apart.
  p.DetectionMode.Value.SetItems(modes.GetKeywords(), modes.kCount);
  // This one passes a stored key of its own, so its displayed name can change without touching
  // stored settings.
  p.DetectionMode.SetupEnumParameter(
      nullptr, YString("Pitch detection mode"), YString("PitchDetectionMode"),
      YString("<name>Pitch detection mode</name> controls the way the pitch is detected. By default the "
              "<value>Robust</value> algorithm is used, which takes into account both spectrum and time properties of "
              "the audio signal. In most signals the fundamental frequency is related to the loudest harmonics as "
              "well, so normally the engine analyses these relations to find the most probable fundamental. However "
              "in some instruments such as bells, there may be lots of inharmonic content available and not so many "
              "harmonics, which may confuse the engine. In that case try some of the other modes to see which works "
              "the best."),
      0);
  p.DetectionMode.Plugin = &Plugin;
  p.DetectionMode.Version = 160500;
  // Goes to the detector as its averaging time, while the Speed below goes to the detector field
  // named stabilization. Keep this in mind when tracing either name through AnalysePitch.
  DefineContinuous(Plugin, p.Stabilization, "Stabilization",
                   "<name>Stabilization</name> specifies how quickly can the pitch make bigger changes. This can be "
                   "useful for more complicated material, such as voice, which often contains short pieces of "
                   "inharmonic material, which would normally make the detector jump too quickly.",
                   0.0, 1.0, 0.01);
  DefineContinuous(Plugin, p.Speed, "Speed",
                   "<name>Speed</name> specifies how quickly the pitch can change. By lowering this value the pitch "
                   "won't be able to change so quickly, which can improve audio quality when modulating parameters, "
                   "which are not handling abrupt changes well. It can also be used creatively.",
                   0.0, 1.0, 0.75);
  // AnalysePitch squares it before passing it on: the default 0.1 becomes a detector threshold of
  // 0.01.
  DefineContinuous(Plugin, p.Threshold, "Threshold",
                   "<name>Threshold</name> controls the minimum input level for the pitch to change. This is provided "
                   "to minimize artifacts caused by the beginning and ending sections of vocals for example, where the "
                   "pitch usually fluctuates a lot. It also makes the detector ignore noise in-between actual "
                   "performances.",
                   0.0, 1.0, 0.1);
  DefineContinuous(Plugin, p.DetectionAccuracy, "Detection accuracy",
                   "<name>Accuracy</name> defines how quickly and accurately the detector will work at the expense of "
                   "higher CPU usage.",
                   0.0, 1.0, 0.8);
  // The default 12 appears again as the last argument of Setup, just as the shifts pass their 0
  // twice; the two have to stay equal.
  SetRangeAndDefault(p.FFTSize.Value, 8, 14, 12);
  p.FFTSize.Setup(nullptr, YString("FFT size"), YString(),
                  YString("<name>FFT size</name> defines the resolution of the pitch detector (for 44/48kHz sampling "
                          "rates, automatically converted when needed). The higher it is, the more accurate the pitch "
                          "will be, but its response will also be slower."),
                  12);
  p.FFTSize.Plugin = &Plugin;
  p.FFTSize.Value.Clamp();
  // While off, AnalysePitch bypasses the snapper, so the two settings below change nothing.
  p.AutoTuneEnable = false;
  DefineContinuous(Plugin, p.AutoTuneSpeed, "Auto-tune speed",
                   "<name>Speed</name> defines how quickly the plugin adjusts, when a note has been changed. Higher "
                   "speed makes the results immediately in tune, but can cause less natural results.",
                   0.0, 1.0, 0.5);
  // Becomes the Smoothness of the snapper. The snapper recomputes its coefficients when this or
  // the speed changes, not in each sub-block.
  DefineContinuous(Plugin, p.AutoTuneDepth, "Auto-tune depth",
                   "<name>Depth</name> defines how accurate the output should be. With 100% depth the output of the "
                   "detector shall be exactly in tune. With a lower depth the plugin tolerates more deviation.",
                   0.0, 1.0, 0.5);
}
