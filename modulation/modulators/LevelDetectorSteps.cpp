#include "modulation/modulators/LevelDetectorSteps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "dsp/kernels/SimdKernelTable.h"
#include "platform/vector/PlatformVector.h"

namespace LevelDetectorSteps {

namespace {

// Moves the logarithmic envelope by the share s towards log2 x.
double LogMove(double s, double lnX, double& L) {
  L += s * (lnX - L);
  return std::exp2(L);
}

// The share of a custom step: the shape's value at the distance d, squared, scaled by 1 - c.
double CustomShare(YEnvelopeCurve& curve, double d, double c) {
  const double v = curve.GetValue(d);
  return std::min((v * v + 1e-10) * (1.0 - c), 1.0);
}

// The release time T in samples as a coefficient, e^(-1/T) as TimeCoefficient(T, 1) gives it. It is
// due every 16 samples on the envelope's chain from sample to sample, so it is kept off a library
// call: from 32 samples on (every release of 1 ms and more at 32 kHz and up) e^x - 1 comes from its
// series to x^8, x = -1/T, in Estrin's order (the terms left out are below 1e-19 there), and 1 is
// added last, so the sum rounds once: within one step of double rounding of the library's value,
// and equal to it in all but about 0.4 % of times. Shorter times, NaN and the cap on long ones go
// to the library.
double CoefficientOfSamples(double T) {
  if (!(T >= 32.0 && T <= 1e15)) return TimeCoefficient(T, 1.0);
  const double x = -1.0 / T;
  const double x2 = x * x;
  const double x4 = x2 * x2;
  const double low = x + x2 * (1.0 / 2.0 + x * (1.0 / 6.0));
  const double high = (1.0 / 24.0 + x * (1.0 / 120.0)) + x2 * (1.0 / 720.0 + x * (1.0 / 5040.0));
  return 1.0 + (low + x4 * (high + x4 * (1.0 / 40320.0)));
}

}  // namespace

// Written t·c + x·(1 − c): the envelope t reaches the next step through one product and one sum.
double StepLinear(YLevelDetector&, double t, double x, double c, double, double&) { return t * c + x * (1.0 - c); }

double StepSqrt(YLevelDetector&, double t, double x, double c, double, double&) {
  const double root = (std::sqrt(t) - std::sqrt(x)) * c + std::sqrt(x);
  return root * root;
}

double StepSquared(YLevelDetector&, double t, double x, double c, double, double&) {
  return std::sqrt((t * t - x * x) * c + x * x);
}

double StepLog(YLevelDetector&, double, double, double c, double lnX, double& L) {
  L = (L - lnX) * c + lnX;
  return std::exp2(L);
}

double StepLogGap(YLevelDetector&, double t, double x, double c, double lnX, double& L) {
  return LogMove(std::min((0.9 - t + x) * (1.0 - c), 1.0), lnX, L);
}

double StepLogSteep(YLevelDetector&, double t, double x, double c, double lnX, double& L) {
  return LogMove(std::min((1.0 - c) * ((x - t) * 4.0 + 0.9), 1.0), lnX, L);
}

double StepLogGapRelease(YLevelDetector&, double t, double x, double c, double lnX, double& L) {
  return LogMove(std::min((1.0 - c) * (t + 0.9 - x), 1.0), lnX, L);
}

double StepLogSteepRelease(YLevelDetector&, double t, double x, double c, double lnX, double& L) {
  const double u = std::max((t - x) * 2.1 + 0.7, 0.9);
  return LogMove(std::min((1.0 - c) * u * u, 1.0), lnX, L);
}

double StepCustomAttack(YLevelDetector& detector, double t, double x, double c, double, double&) {
  const double d = x - t;
  return t + CustomShare(detector.GetCustomShapes().AttackCurve, d, c) * d;
}

double StepCustomRelease(YLevelDetector& detector, double t, double x, double c, double, double&) {
  const double d = t - x;
  return t - CustomShare(detector.GetCustomShapes().ReleaseCurve, d, c) * d;
}

double StepCustomAttackLog(YLevelDetector& detector, double t, double x, double c, double lnX, double& L) {
  return LogMove(CustomShare(detector.GetCustomShapes().AttackCurve, x - t, c), lnX, L);
}

double StepCustomReleaseLog(YLevelDetector& detector, double t, double x, double c, double lnX, double& L) {
  return LogMove(CustomShare(detector.GetCustomShapes().ReleaseCurve, t - x, c), lnX, L);
}

double ReleaseTimeManual(const YReleaseTimeParameters&, YLevelDetectorState&, double c, double) { return c; }

// Both automatic rules keep T inside [0, the longer bound]: with the speed taken as at least 0 the
// rules never leave it, and a state from elsewhere cannot carry a negative time in.
double ReleaseTimeAutomatic(const YReleaseTimeParameters& p, YLevelDetectorState& state, double, double t) {
  double T = state.ReleaseSamples;
  if (t > p.Threshold) {
    T = std::min(T + (t - p.Threshold) * p.K1, p.Maximum);
  } else {
    T = std::max(T - (p.Threshold - t) * p.K1, p.Minimum);
  }
  T = std::clamp(T, 0.0, std::max(p.Minimum, p.Maximum));
  state.ReleaseSamples = T;
  return CoefficientOfSamples(T);
}

double ReleaseTimeAutomaticFast(const YReleaseTimeParameters& p, YLevelDetectorState& state, double, double t) {
  double T = state.ReleaseSamples;
  T = t > p.Threshold ? std::min(T + p.K1, p.Maximum) : std::max(T + p.K0, p.Minimum);
  T = std::clamp(T, 0.0, std::max(p.Minimum, p.Maximum));
  state.ReleaseSamples = T;
  return CoefficientOfSamples(T);
}

double ReleaseTimeSquareRoot(const YReleaseTimeParameters& p, YLevelDetectorState&, double, double t) {
  const double rise = t > p.Threshold ? std::sqrt((t - p.Threshold) * p.K0) * p.K1 : 0.0;
  return CoefficientOfSamples((p.Minimum + rise) * p.SampleRate);
}

double ReleaseTimeSloped(const YReleaseTimeParameters& p, YLevelDetectorState&, double, double t) {
  const double rise = t > p.Threshold ? std::min(t - p.Threshold, 1.0) * p.K0 : 0.0;
  return CoefficientOfSamples(std::max(p.Minimum + rise, 0.0001) * p.SampleRate);
}

double ReleaseTimeSlopedFromZero(const YReleaseTimeParameters& p, YLevelDetectorState&, double, double t) {
  return CoefficientOfSamples((std::min(t, 1.0) * p.K0 + p.Minimum) * p.SampleRate);
}

namespace {

// The envelope kept inside the floor, or at most 1 with a limited level; and the same bound on its
// base-2 logarithm.
struct EnvelopeBounds {
  bool capped;
  bool limited;
  double floor;
  double logFloor;

  double Bound(double v) const {
    if (capped) return limited ? std::min(v, 1.0) : v;
    return std::max(v, floor);
  }
  double BoundLog(double L) const {
    if (capped) return limited ? std::min(L, 0.0) : L;
    return std::max(L, logFloor);
  }
};

// Replaces the deferred envelope values: logs[i] holds log2 of the envelope at sample i, or NaN
// where samples[i] holds the envelope already.
void FormDeferredEnvelope(const EnvelopeBounds& bounds, float* samples, float* logs, std::int32_t count) {
  SimdKernelTable::Get<KernelSlot::Exp2Float>()(logs, logs, count);
  // Bound as one minimum and one maximum, so that the loop vectorises; a NaN stays a NaN.
  constexpr float infinity = std::numeric_limits<float>::infinity();
  const float lowest = bounds.capped ? -infinity : static_cast<float>(bounds.floor);
  const float highest = bounds.capped && bounds.limited ? 1.0f : infinity;
  for (std::int32_t i = 0; i < count; ++i) {
    const float v = std::min(std::max(logs[i], lowest), highest);
    samples[i] = v == v ? v : samples[i];
  }
}

// The logarithms log2(value + 1e-15) of a piece's values in logs, formed in vector lanes a few at
// a time where the steps first read them: a run of steps that reads none (an attack that moves the
// envelope itself towards a held level, which may last the whole piece) forms none. Each value's
// logarithm is the one a pass over the whole piece gives it; exact forms each with the exact
// function.
class PieceLogarithms {
 public:
  PieceLogarithms(const float* samples, float* logs, std::int32_t count, bool exact)
      : samples(samples), logs(logs), count(count), exact(exact) {}

  float At(std::int32_t i) {
    FormFrom(i);
    return logs[i];
  }
  // Forms those from i on unless they are; returns the end of the ones formed.
  std::int32_t FormFrom(std::int32_t i) {
    if (i >= formedTo) Form(i);
    return formedTo;
  }

 private:
  static constexpr std::int32_t kAtOnce = 32;

  // From i on only: the values before it hold the steps' own marks by now.
  void Form(std::int32_t i) {
    const std::int32_t n = std::min(kAtOnce, count - i);
    platform::VectorAddConstant(samples + i, 1e-15f, logs + i, n);
    if (exact) {
      for (std::int32_t k = i; k < i + n; ++k) logs[k] = static_cast<float>(std::log2(static_cast<double>(logs[k])));
    } else {
      SimdKernelTable::Get<KernelSlot::Log2Float>()(logs + i, logs + i, n);
    }
    formedTo = i + n;
  }

  const float* const samples;
  float* const logs;
  const std::int32_t count;
  const bool exact;
  std::int32_t formedTo = 0;
};

// One loop per pair of rules, so that each step is inlined instead of called per sample.
//
// The plain logarithmic rule reads neither the envelope nor the input, only their logarithms, so a
// run of its steps needs no exponential on the chain from sample to sample: each step leaves the
// envelope as log2 in logs[i], the comparison with the next input is made between logarithms, and
// the exponentials of the piece are formed together in vector lanes afterwards. The envelope
// itself is formed at once (with the exact exponential) where another rule or the release time
// needs it, and at the piece's end. With exact set, every envelope value is formed at once.
template <std::int32_t AttackMode, std::int32_t ReleaseMode, bool Ahead>
void RunAttackRelease(YLevelDetector& detector, YLevelDetectorState& state, float* samples, float* logs,
                      std::int32_t count, double& logEnvelope, bool& logStale, bool exact, float* ahead,
                      std::int32_t aheadCount) {
  constexpr LevelStepFunction* attackStep = kStepRules[AttackMode].attack;
  constexpr LevelStepFunction* releaseStep = kStepRules[ReleaseMode].release;
  constexpr bool attackLog = kStepRules[AttackMode].attackNeedsLog;
  constexpr bool releaseLog = kStepRules[ReleaseMode].releaseNeedsLog;
  // Not constexpr: GCC 12 refuses this comparison as a constant when the file is compiled in one
  // unit with others; the optimiser folds it all the same.
  const bool attackDefers = attackStep == StepLog;
  const bool releaseDefers = releaseStep == StepLog;
  const bool deferring = (attackDefers || releaseDefers) && !exact;
  const bool capped = detector.Floor <= 0.00001;
  const EnvelopeBounds bounds{capped, detector.LimitLevel, detector.Floor, capped ? 0.0 : std::log2(detector.Floor)};
  // Manual mode keeps its coefficient; the others follow the signal at every 16th sample.
  ReleaseTimeFunction* const releaseTime = detector.ReleaseTime;
  const bool followsSignal = releaseTime != ReleaseTimeManual;
  const YReleaseTimeParameters& parameters = detector.ReleaseParameters;
  // Kept in registers for the loop: the steps and the release time are calls the compiler cannot
  // see through, and would otherwise reload them from memory on the chain from sample to sample.
  double t = state.Envelope;
  double L = logEnvelope;
  bool stale = logStale;
  std::uint8_t counter = state.UpdateCounter;
  // False while the envelope is bounds.Bound(2^L), not formed yet.
  bool formed = true;
  // The deferred samples lie in [firstDeferred, lastDeferred]; NaN in logs marks the others there.
  std::int32_t firstDeferred = count;
  std::int32_t lastDeferred = -1;
  double release = state.ReleaseCoefficient;
  const double attack = state.AttackCoefficient;
  // The next piece's running mean, a sample of it beside each sample here. Compiled out of the runs
  // without it, where its state would crowd the chain's registers.
  YMovingAverage::Walker mean(state.Average);
  const std::int32_t beside = Ahead ? std::min(aheadCount, count) : 0;
  PieceLogarithms logarithms(samples, logs, count, exact);
  for (std::int32_t i = 0; i < count; ++i) {
    if (deferring && !formed && !stale) {
      // A run of deferred steps, each what the loop's body does for it, without the calls that
      // would make the compiler keep the envelope and the coefficients in memory. It stops before
      // a step of the other kind and before a step at which the release time is due, which the
      // body then takes.
      // The logarithms are formed between stretches of it, so that the run itself makes no call.
      const std::int32_t start = i;
      for (bool more = true; more;) {
        const std::int32_t formedTo = logarithms.FormFrom(i);
        while (i < formedTo) {
          if (followsSignal && static_cast<std::uint8_t>(counter + 1) >= 16) break;
          const double lnX = logs[i];
          const bool rising = bounds.BoundLog(L) < lnX;
          if (!(rising ? attackDefers : releaseDefers)) break;
          const double c = rising ? attack : release;
          L = c * L + (1.0 - c) * lnX;
          logs[i] = static_cast<float>(L);
          if (followsSignal) ++counter;
          if (Ahead && i < beside) ahead[i] = mean.Step(ahead[i]);
          ++i;
        }
        more = i == formedTo && i < count;
      }
      if (i > start) {
        firstDeferred = std::min(firstDeferred, start);
        lastDeferred = i - 1;
      }
      if (i == count) break;
    }
    if (formed && !(attackLog && releaseLog)) {
      // A run of steps of the rules that move the envelope itself, each what the loop's body does
      // for it, in a loop of their own work alone. It stops before a logarithmic step and before a
      // step at which the release time is due.
      while (i < count) {
        if (followsSignal && static_cast<std::uint8_t>(counter + 1) >= 16) break;
        const double x = samples[i];
        const bool rising = t < x;
        if (rising ? attackLog : releaseLog) break;
        const double v =
            rising ? attackStep(detector, t, x, attack, 0.0, L) : releaseStep(detector, t, x, release, 0.0, L);
        t = bounds.Bound(v);
        stale = true;
        if (deferring) logs[i] = std::numeric_limits<float>::quiet_NaN();
        samples[i] = static_cast<float>(t);
        if (followsSignal) ++counter;
        if (Ahead && i < beside) ahead[i] = mean.Step(ahead[i]);
        ++i;
      }
      if (i == count) break;
    }
    if (Ahead && i < beside) ahead[i] = mean.Step(ahead[i]);
    const double x = samples[i];
    // The logarithm is read where a comparison between logarithms or a logarithmic rule needs it.
    double lnX = formed ? 0.0 : logarithms.At(i);
    const bool rising = formed ? t < x : bounds.BoundLog(L) < lnX;
    const bool logStep = rising ? attackLog : releaseLog;
    if (formed && logStep) lnX = logarithms.At(i);
    // A rule of the other kind leaves L behind the envelope; it is brought up to log2(t + 1e-15)
    // only when a logarithmic rule runs next, which gives the same L as doing so after every such
    // step. (A stale L follows a rule of the other kind, so t is formed.)
    if (logStep && stale) L = std::log2(t + 1e-15);
    stale = !logStep;
    if (deferring && (rising ? attackDefers : releaseDefers)) {
      // The plain rule's step, with one multiplication and one addition on the chain.
      const double c = rising ? attack : release;
      L = c * L + (1.0 - c) * lnX;
      logs[i] = static_cast<float>(L);
      formed = false;
      firstDeferred = std::min(firstDeferred, i);
      lastDeferred = i;
    } else {
      if (!formed) t = bounds.Bound(std::exp2(L));
      const double v = rising ? attackStep(detector, t, x, attack, lnX, L) : releaseStep(detector, t, x, release, lnX, L);
      t = bounds.Bound(v);
      formed = true;
      if (deferring) logs[i] = std::numeric_limits<float>::quiet_NaN();
      samples[i] = static_cast<float>(t);
    }
    if (followsSignal && ++counter >= 16) {
      counter = 0;
      if (!formed) t = bounds.Bound(std::exp2(L));
      formed = true;
      release = releaseTime(parameters, state, release, t);
    }
  }
  if constexpr (Ahead) {
    for (std::int32_t i = beside; i < aheadCount; ++i) ahead[i] = mean.Step(ahead[i]);
    mean.Finish();
  }
  if (!formed) t = bounds.Bound(std::exp2(L));
  if (lastDeferred >= firstDeferred) {
    FormDeferredEnvelope(bounds, samples + firstDeferred, logs + firstDeferred, lastDeferred - firstDeferred + 1);
  }
  state.Envelope = t;
  state.ReleaseCoefficient = release;
  state.UpdateCounter = counter;
  logEnvelope = L;
  logStale = stale;
}

template <bool Ahead, std::int32_t AttackMode, std::int32_t... ReleaseModes>
constexpr auto RunsOfAttack(std::integer_sequence<std::int32_t, ReleaseModes...>) {
  return std::array<AttackReleaseFunction*, 8>{RunAttackRelease<AttackMode, ReleaseModes, Ahead>...};
}

template <bool Ahead, std::int32_t... AttackModes>
constexpr auto RunTable(std::integer_sequence<std::int32_t, AttackModes...>) {
  return std::array<std::array<AttackReleaseFunction*, 8>, 8>{
      RunsOfAttack<Ahead, AttackModes>(std::make_integer_sequence<std::int32_t, 8>{})...};
}

constexpr auto kRuns = RunTable<false>(std::make_integer_sequence<std::int32_t, 8>{});
constexpr auto kRunsAhead = RunTable<true>(std::make_integer_sequence<std::int32_t, 8>{});

}  // namespace

AttackReleaseFunction* AttackReleaseRunOf(std::int32_t attackMode, std::int32_t releaseMode, bool ahead) {
  return (ahead ? kRunsAhead : kRuns)[std::clamp(attackMode, 0, 7)][std::clamp(releaseMode, 0, 7)];
}

}  // namespace LevelDetectorSteps
