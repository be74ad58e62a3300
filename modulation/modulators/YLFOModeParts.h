/*
 * Gives each signal mode its starting values, its parameter ranges and the state that carries over
 * while it runs. A numeric setting is mostly a pair: a lower-case variable with the default, and a
 * parameter object constructed on it with the limits. Members initialise in declaration order, so
 * each variable has to stay above the parameter built on it. Settings held as a plain bool or
 * integer have no such object here, and no range is enforced on them in these structs.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "dsp/pitch/YPitchTracker.h"
#include "foundation/math/LogFrequencyRange.h"
#include "modulation/adsr/YADSR.h"
#include "modulation/modulators/YLogarithmicParameter.h"
#include "modulation/modulators/YPitchSnapper.h"
#include "modulation/parameters/YADSRValueBlocks.h"
#include "modulation/parameters/YEnvelopeGeneratorParameters.h"
#include "modulation/parameters/YPhaseParameter.h"
#include "modulation/parameters/YPitchShiftParameters.h"
#include "modulation/parameters/YPowerOfTwoParameter.h"
#include "modulation/parameters/YRampedGainParameter.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YFrequencyParameter.h"
#include "plugin/parameters/YTimeParameter.h"

// The parameter groups and run state of a modulator's four signal modes. Each part owns its
// parameters and the variables they are bound to; the modulator defines them (InitParameters).

// A band-pass limit in Hz on a logarithmic control.
using YBandpassFrequencyParameter = YLogarithmicParameter;

// Mode 1: the level of the analysed input.
struct YLFOFollower {
  // The band limits start at the two ends of their range, so the default band is as wide as the
  // controls allow. A Q of 0.7071 is 1 / sqrt(2), the value at which a second-order filter has no
  // resonant peak.
  double lfoModulation = 0.0, attack = 0.01, release = 0.1, hold = 0.0, rmsLength = 0.01, delay = 0.0;
  double phase = 0.75, intervalSize = 0.5, levelMin = -50.0, levelMax = 0.0, threshold = 0.025;
  double bandpassMin = kAudibleLowHertz, bandpassMax = kAudibleHighHertz, bandpassQ = 0.7071067811865476;

  YPercentParameter LFOModulation{lfoModulation, 0.0, 1.0};
  YTimeParameter Attack{attack, 0.0, 1.0};
  YTimeParameter Release{release, 0.0, 10.0};
  YTimeParameter Hold{hold, 0.0, 10.0};
  YTimeParameter RMSLength{rmsLength, 0.0, 1.0};
  YTimeParameter Delay{delay, 0.0, 10.0};
  std::int32_t ReleaseTimeMode = 0;
  bool Project = false;
  YPhaseParameter Phase{phase, 0.0, 1.0};
  YPhaseParameter IntervalSize{intervalSize, 0.0, 2.0};
  bool Maximize = false;
  // 0 "Linear", 1 "Squared", 2 "Logarithmic", 3 "Direct".
  std::int32_t FollowerMode = 2;
  YFormattedParameter LevelMin{levelMin, -120.0, 0.0};
  YFormattedParameter LevelMax{levelMax, -120.0, 0.0};
  YRampedGainParameter Threshold{threshold, 0.0, 1.0};
  // Both limits take the full range, so these ranges alone do not keep the minimum below the
  // maximum.
  YBandpassFrequencyParameter BandpassMin{bandpassMin, kAudibleLowHertz, kAudibleHighHertz};
  YBandpassFrequencyParameter BandpassMax{bandpassMax, kAudibleLowHertz, kAudibleHighHertz};
  YFormattedParameter BandpassQ{bandpassQ, 0.05, 10.0};
};

// Mode 2: the envelope generator, triggered by notes, an input gate or "Trigger".
struct YLFOEnvelope {
  // ActionOn and ActionOff draw on this one list, so the numbering runs through: StartSingle is 0,
  // StopSingle is 4 and Ignore is 6. A zeroed ActionOff would therefore mean StartSingle, not
  // StopSingle.
  enum Actions : std::int32_t { StartSingle, Start, StartForced, StartLegato, StopSingle, Stop, Ignore };
  enum TriggerSources : std::int32_t { MIDI, Audio };

  // Blocks receives the ADSR member, which is already constructed because it is declared first;
  // swapping the two declarations would hand over an unconstructed object.
  YLFOEnvelope() : Blocks(ADSR) {}

  // The gate's default thresholds leave a gap of 20 between on (-40) and off (-60). Their
  // parameters share the range -80 to 0, so the ranges alone would let the off threshold rise
  // above the on threshold.
  double lfoModulation = 0.0, phase = 0.75, intervalSize = 0.5, thresholdOn = -40.0, thresholdOff = -60.0;
  double detectorAttack = 0.01, detectorRelease = 0.01, detectorHold = 0.02, rmsLength = 0.02;
  double bandpassMin = kAudibleLowHertz, bandpassMax = kAudibleHighHertz, bandpassQ = 0.7071067811865476;

  YPercentParameter LFOModulation{lfoModulation, 0.0, 1.0};
  YADSR ADSR;
  YADSRValueBlocks Blocks;
  YEnvelopeGeneratorParameters GeneratorParameters;
  YADSR::Voice Voice;
  // The notes held in MIDI mode; the gate (0 closed, 1 open) in audio mode.
  std::int32_t HeldNotes = 0;
  bool Project = false;
  YPhaseParameter Phase{phase, 0.0, 1.0};
  YPhaseParameter IntervalSize{intervalSize, 0.0, 2.0};
  // Decides how HeldNotes is read, so a value must not be carried across a change of source: a
  // count of 3 held notes is no valid gate state, which is 0 or 1.
  std::int32_t TriggerSource = MIDI;
  std::int32_t ActionOn = StartSingle;
  std::int32_t ActionOff = StopSingle;
  bool trigger = false;
  YBoolParameter Trigger{trigger};
  // Starts equal to trigger, so comparing the two shows no change until the parameter first moves.
  bool PreviousTrigger = false;
  // 0 any channel, else 1 to 16.
  std::int32_t Channel = 0;
  // The defaults 0 and 127 together span the whole MIDI note range.
  std::int32_t LowestNote = 0;
  std::int32_t HighestNote = 127;
  YFormattedParameter ThresholdOn{thresholdOn, -80.0, 0.0};
  YFormattedParameter ThresholdOff{thresholdOff, -80.0, 0.0};
  YTimeParameter DetectorAttack{detectorAttack, 0.0, 1.0};
  YTimeParameter DetectorRelease{detectorRelease, 0.0, 10.0};
  YTimeParameter DetectorHold{detectorHold, 0.0, 10.0};
  YTimeParameter RMSLength{rmsLength, 0.0, 1.0};
  YBandpassFrequencyParameter BandpassMin{bandpassMin, kAudibleLowHertz, kAudibleHighHertz};
  YBandpassFrequencyParameter BandpassMax{bandpassMax, kAudibleLowHertz, kAudibleHighHertz};
  YFormattedParameter BandpassQ{bandpassQ, 0.05, 10.0};
  std::int32_t ReleaseTimeMode = 0;
};

// Mode 3: random values per step of a tempo or free-running grid.
struct YLFORandomizer {
  enum RandomModes : std::int32_t { Smooth, Steps, ChangeOnNote };

  double lfoModulation = 0.0, speed = 0.0, smoothness = 1.0, phase = 0.75, intervalSize = 0.5;

  YPercentParameter LFOModulation{lfoModulation, 0.0, 1.0};
  // Runs to both signs, unlike the other percentages in this struct, which span 0 to 1; the
  // default 0 lies in the middle of the range.
  YPercentParameter Speed{speed, -10.0, 10.0};
  YPercentParameter Smoothness{smoothness, 0.0, 1.0};
  std::int32_t RandomMode = Smooth;
  bool EachTargetDifferent = false;
  bool SyncToLFO = false;
  bool Project = false;
  YPhaseParameter Phase{phase, 0.0, 1.0};
  YPhaseParameter IntervalSize{intervalSize, 0.0, 2.0};
  // Beats at 120 beats per minute.
  double Position = 0.0;
  bool TrueRandom = false;
  std::int64_t LastStep = 0;
  std::int64_t StepKeys[4] = {0, 0, 0, 0};
  // 0 to 1.
  double CurrentValue = 0.0;
};

// Mode 4: the pitch of the analysed input. Frequencies are held as log10 Hz.
struct YLFOPitch {
  static constexpr double kLowest = 1.3010299956639813;   // 20 Hz
  static constexpr double kHighest = 4.301029995663981;   // 20 kHz

  double lfoModulation = 0.0, minFrequency = kLowest, maxFrequency = kHighest;
  // As log10 Hz these are 50 Hz (10^1.69897) and 1000 Hz (10^3), a narrower span than the 20 Hz to
  // 20 kHz of minFrequency and maxFrequency.
  double minRecognized = 1.6989700043360187, maxRecognized = 3.0;
  double stabilization = 0.01, speed = 0.75, threshold = 0.1, accuracy = 0.8;
  double autoTuneSpeed = 0.5, autoTuneDepth = 0.5;

  YPercentParameter LFOModulation{lfoModulation, 0.0, 1.0};
  YFrequencyParameter MinFrequency{minFrequency, kLowest, kHighest};
  YFrequencyParameter MaxFrequency{maxFrequency, kLowest, kHighest};
  YFrequencyParameter MinRecognizedFrequency{minRecognized, kLowest, kHighest};
  YFrequencyParameter MaxRecognizedFrequency{maxRecognized, kLowest, kHighest};
  std::int32_t detectionMode = 0;
  YEnumParameter DetectionMode{detectionMode};
  YTimeParameter Stabilization{stabilization, 0.0, 1.0};
  YPercentParameter Speed{speed, 0.0, 1.0};
  YRampedGainParameter Threshold{threshold, 0.0, 1.0};
  YPercentParameter DetectionAccuracy{accuracy, 0.0, 1.0};
  // Holds an exponent, not a length: 12 stands for 2^12 = 4096.
  std::int32_t fftSize = 12;
  YPowerOfTwoParameter FFTSize{fftSize};
  bool AutoTuneEnable = false;
  YPercentParameter AutoTuneSpeed{autoTuneSpeed, 0.0, 1.0};
  YPercentParameter AutoTuneDepth{autoTuneDepth, 0.0, 1.0};
  YPitchShiftParameters Shift;
  // Empty after construction, so a tracker has to be made before it is used. As a unique_ptr it
  // also rules out copying the struct.
  std::unique_ptr<YPitchTracker> Tracker;
  YPitchSnapper Snapper;
  double LastPitch = 0.0;
};
