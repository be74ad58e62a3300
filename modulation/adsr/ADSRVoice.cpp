// The voices of the ADSR: trigger, release and the step that advances them.

#include <algorithm>
#include <cmath>

#include "foundation/math/SharedRandomState.h"
#include "modulation/adsr/YADSR.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

constexpr std::int32_t kRelease = 4;
constexpr std::int32_t kReleaseShape = 12;

// A host offset or step that is no usable number counts as 0.
double SampleCount(double samples) { return samples >= 0.0 ? samples : 0.0; }

}  // namespace

double YADSR::ModulatedValue(std::int32_t index, YADSRModulationState& state) const {
  const double v = Applied[index];
  if (!ParameterBlock->IsModulationActive(index)) return v;
  const ParameterInfo& info = GetParameterInfo(index);
  const double span = info.Maximum - info.Minimum;
  const double position = std::min(std::max((v - info.Minimum) / span, 0.0), 1.0);
  return info.Minimum + ParameterBlock->ModulatePosition(index, position, state) * span;
}

void YADSR::BuildOwnShape(Voice& voice) {
  YEnvelope temporary;
  BuildShape(voice, temporary, voice.OwnParameters);
  voice.Curve.Build(temporary, false, true);
}

double YADSR::FindAttackTime(Voice& voice, double level) {
  const auto bisect = [&voice, level](int steps) {
    double lo = voice.AttackStart;
    double hi = voice.AttackEnd;
    for (int i = 0; i < steps; ++i) {
      const double m = 0.5 * (lo + hi);
      if (voice.Curve.GetValue(m) >= level) {
        hi = m;
      } else {
        lo = m;
      }
    }
    return 0.5 * (lo + hi);
  };
  if (CustomShape) {
    if (voice.Curve.GetValue(0.0) >= voice.Curve.GetValue(voice.AttackEnd)) return 0.0;
    return bisect(40);
  }
  // The shape the voice was built with: its own when it has own values.
  const double shape = voice.OwnValues ? voice.OwnParameters.AttackShape : Applied.AttackShape;
  if (std::fabs(shape) >= 1e-10) return bisect(20);
  return voice.AttackStart + level * (voice.AttackEnd - voice.AttackStart);
}

void YADSR::Trigger(Voice& voice, double offset, YADSRModulationState* modulation) {
  offset = SampleCount(offset);
  if (modulation != nullptr && ParameterBlock != nullptr) {
    voice.OwnValues = true;
    for (std::int32_t i = 0; i < kParameterCount; ++i) voice.OwnParameters[i] = ModulatedValue(i, *modulation);
    voice.OwnTremoloFadeIn = voice.OwnParameters.TremoloFadeIn;
    voice.OwnSustain = voice.OwnParameters.Sustain;
    voice.OwnTremolo = voice.OwnParameters.Tremolo;
    voice.OwnTremoloRate = voice.OwnParameters.TremoloRate;
    BuildOwnShape(voice);
    // The tremolo steps from the voice's own values; the tempo is the one stored, so nothing is
    // rebuilt or posted.
    SetTempo(voice, Tempo);
  } else {
    voice.CopyFrom(Template);
  }

  double start;
  if (voice.AttackStart >= 1.0 || voice.Ended || voice.Time >= voice.End || voice.Time <= -1e10) {
    // A delay, or a voice that is not running: from the offset.
    start = -offset;
  } else if (voice.Time < voice.HoldEnd) {
    // Waiting, attacking or holding: it goes on from where it is.
    start = std::max(voice.Time, -offset);
  } else {
    // Decay, sustain or release: the attack restarts at the level reached, without a step.
    start = FindAttackTime(voice, StepVoice(voice, 0.0));
  }

  voice.InRelease = false;
  voice.ReleasePending = false;
  voice.Ended = false;
  voice.FadingIn = voice.TremoloAmount < 0.5;
  voice.ReleaseCountdown = 1e50;
  voice.ReleaseScale = 1.0;
  voice.TremoloAmount = 0.0;
  voice.Time = start;
  if (TremoloRandomPhase) {
    const std::uint32_t r = modulation != nullptr ? NextRandom48(modulation->RandomState) : NextSharedRandom();
    voice.TremoloPhase = r == 0xFFFFFFFFu ? 0.0 : r * 2.3283064370807974e-10;
  } else {
    voice.TremoloPhase = voice.DecayEnd < 1e-5 ? 0.5 : 0.0;
  }
  // A fade-in shorter than two samples starts complete.
  voice.TremoloAmount = voice.FadeInStep > 0.5 ? 1.0 : 0.0;
}

void YADSR::Release(Voice& voice, double offset, bool immediate, YADSRModulationState* modulation) {
  if (voice.InRelease || voice.ReleasePending || voice.Ended) return;
  if (voice.Time >= voice.End || voice.Time <= -1e10) {
    voice.Ended = true;
    return;
  }
  voice.ReleasePending = true;
  // Without an immediate release the attack, hold and decay play to their end first.
  const double wait = ImmediateRelease && immediate ? 0.0 : std::max(0.0, voice.DecayEnd - voice.Time);
  voice.ReleaseCountdown = SampleCount(offset) + wait;
  if (modulation == nullptr || ParameterBlock == nullptr) return;
  if (!ParameterBlock->IsModulationActive(kRelease) && !ParameterBlock->IsModulationActive(kReleaseShape)) return;
  // A voice started from the template rebuilds from the values the template has.
  if (!voice.OwnValues) voice.OwnParameters = Applied;
  voice.OwnParameters.Release = ModulatedValue(kRelease, *modulation);
  voice.OwnParameters.ReleaseShape = ModulatedValue(kReleaseShape, *modulation);
  BuildOwnShape(voice);
}

float YADSR::ReadTremolo(double phase) const {
  if (TremoloShape == nullptr) return 0.0f;
  const float* table = TremoloShape->GetTable();
  const double p = phase * YSignalGenerator::kLength;
  const auto whole = static_cast<std::int32_t>(p);
  const float f = static_cast<float>(p - whole);
  const std::int32_t i = whole & (YSignalGenerator::kLength - 1);
  return table[i] + (table[i + 1] - table[i]) * f;
}

namespace {

// Only the fraction of the phase matters; keeping it in [0, 1) keeps the table index small over
// notes held for hours.
void AdvancePhase(YADSR::Voice& voice, double samples) {
  double phase = voice.TremoloPhase + voice.TremoloStep * samples;
  phase -= std::floor(phase);
  voice.TremoloPhase = phase >= 0.0 && phase < 1.0 ? phase : 0.0;
}

}  // namespace

double YADSR::StepVoice(Voice& voice, double samples) {
  samples = SampleCount(samples);
  if (voice.Time < 0.0) {
    voice.Time += samples;
    return 0.0;
  }
  double value = voice.Curve.GetValue(voice.Time);

  if (voice.InRelease) {
    voice.Time += samples;
    double result = voice.ReleaseScale * value;
    if (!(voice.TremoloOn && TremoloInReleaseStage)) return result;
    result -= voice.TremoloDepth * voice.TremoloAmount * ReadTremolo(voice.TremoloPhase);
    AdvancePhase(voice, samples);
    if (voice.FadingIn) {
      voice.TremoloAmount += samples * voice.FadeInStep;
      if (voice.TremoloAmount >= 1.0) {
        voice.TremoloAmount = 1.0;
        voice.FadingIn = false;
      }
    } else {
      voice.TremoloAmount = std::max(voice.TremoloAmount - samples * voice.FadeOutStep, 0.0);
    }
    return std::max(result, 0.0);
  }

  bool tremolo;
  if (voice.Time >= voice.DecayEnd) {
    tremolo = voice.TremoloOn;
  } else {
    voice.Time = std::min(voice.Time + samples, voice.ReleaseStart);
    tremolo = voice.TremoloOn && TremoloInDecayStage && voice.Time >= voice.HoldEnd;
  }
  double term = 0.0;
  if (tremolo) {
    term = voice.TremoloDepth * voice.TremoloAmount * ReadTremolo(voice.TremoloPhase);
    value -= term;
    AdvancePhase(voice, samples);
    voice.TremoloAmount = std::min(voice.TremoloAmount + samples * voice.FadeInStep, 1.0);
  }
  if (voice.ReleasePending) {
    voice.ReleaseCountdown -= samples;
    if (voice.ReleaseCountdown < 0.0) {
      voice.InRelease = true;
      voice.Time = voice.ReleaseStart;
      // The release curve is scaled to start at the level just reached.
      const double m = voice.Curve.GetValue(voice.ReleaseStart);
      const double level = TremoloInReleaseStage ? value + term : value;
      voice.ReleaseScale = m > 1e-5 ? level / m : 1.0;
    }
  }
  return tremolo ? std::max(value, 0.0) : value;
}
