// The ADSR on the audio thread: one voice step per 32-sample processing call, with the tremolo on
// and off, against a scalar reference that reads the compiled curve (and the tremolo table
// linearly); and the rebuild of a voice with own values (BuildShape and a forced Build) against the
// template copy that a plain trigger makes.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/Comparison.h"
#include "dsp/curves/YEnvelope.h"
#include "modulation/adsr/YADSR.h"
#include "modulation/generator/YSignalGenerator.h"
#include "platform/PlatformDenormals.h"

namespace {

constexpr double kSamplesPerCall = 32.0;

// Smoothed stages with a hold, a delay and a silent sustain: every point of the standard form.
void SetUpADSR(YADSR& adsr, bool tremolo) {
  adsr.SetUp(nullptr, 48000.0);
  YADSR::Parameters& p = adsr.Applied;
  p.Delay = 0.01;
  p.Hold = 0.02;
  p.HoldLevel = 0.8;
  p.Decay = 0.3;
  p.Sustain = 0.4;
  p.Smoothing = 0.3;
  p.AttackShape = 0.4;
  p.DecayShape = -0.3;
  p.Tremolo = tremolo ? 0.3 : 0.0;
  adsr.Edited = p;
  adsr.TremoloInDecayStage = true;
  adsr.Update();
}

// The reference's state: a position along the curve and a tremolo phase.
struct ScalarVoice {
  double time = 0.0;
  double phase = 0.0;
};

void StepVoice(benchmark::State& state, bool tremolo) {
  const platform::DenormalGuard flushDenormals;
  YADSR adsr;
  SetUpADSR(adsr, tremolo);
  YADSR::Voice voice;
  voice.Reset();
  YEnvelopeCurve curve;
  curve.CopyFrom(adsr.Template.Curve);
  const float* table = adsr.GetTremoloShape()->GetTable();
  const double step = adsr.Template.TremoloStep;
  const double depth = adsr.Template.TremoloDepth;
  const double end = adsr.Template.DecayEnd;
  ScalarVoice reference;
  double sink = 0.0;
  CompareWithReference(
      state,
      [&](int i) {
        // Through attack, hold and decay into the sustain, then again.
        if (i == 0) adsr.Trigger(voice, 0.0);
        sink += adsr.StepVoice(voice, kSamplesPerCall);
        benchmark::DoNotOptimize(sink);
      },
      [&](int i) {
        if (i == 0) reference = ScalarVoice{};
        double value = curve.GetValue(reference.time);
        reference.time = std::min(reference.time + kSamplesPerCall, end);
        if (tremolo) {
          const double p = reference.phase * 8192.0;
          const auto k = static_cast<int>(p);
          const float f = static_cast<float>(p - k);
          value -= depth * (table[k] + (table[k + 1] - table[k]) * f);
          reference.phase += step * kSamplesPerCall;
          reference.phase -= std::floor(reference.phase);
        }
        sink += value;
        benchmark::DoNotOptimize(sink);
      },
      1.0, 512);
}

void BM_StepVoiceTremoloOff(benchmark::State& state) { StepVoice(state, false); }
BENCHMARK(BM_StepVoiceTremoloOff);

void BM_StepVoiceTremoloOn(benchmark::State& state) { StepVoice(state, true); }
BENCHMARK(BM_StepVoiceTremoloOn);

void BM_RebuildAgainstCopyFrom(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  YADSR adsr;
  SetUpADSR(adsr, true);
  YADSR::Voice voice;
  YEnvelope temporary;
  CompareWithReference(
      state,
      [&](int) {
        adsr.BuildShape(voice, temporary, adsr.Applied);
        benchmark::DoNotOptimize(voice.Curve.Build(temporary, false, true));
      },
      [&](int) {
        voice.CopyFrom(adsr.Template);
        benchmark::DoNotOptimize(voice.Curve.GetSegmentCount());
      },
      1.0, 64);
}
BENCHMARK(BM_RebuildAgainstCopyFrom);

}  // namespace
