#include "modulation/modulators/LevelDetectorSteps.h"

#include <algorithm>
#include <cmath>

namespace LevelDetectorSteps {

namespace {

// Moves the logarithmic envelope by the share s towards ln x.
double LogMove(double s, double lnX, double& L) {
  L += s * (lnX - L);
  return std::exp(L);
}

// The share of a custom step: the shape's value at the distance d, squared, scaled by 1 - c.
double CustomShare(YEnvelopeCurve& curve, double d, double c) {
  const double v = curve.GetValue(d);
  return std::min((v * v + 1e-10) * (1.0 - c), 1.0);
}

// The release time T in samples as a coefficient.
double CoefficientOfSamples(double T) { return TimeCoefficient(T, 1.0); }

// True on every 16th call: the release time follows the signal at a sixteenth of the sample rate.
bool UpdateDue(YLevelDetectorState& state) {
  if (++state.UpdateCounter < 16) return false;
  state.UpdateCounter = 0;
  return true;
}

}  // namespace

double StepLinear(YLevelDetector&, double t, double x, double c, double, double&) { return (t - x) * c + x; }

double StepSqrt(YLevelDetector&, double t, double x, double c, double, double&) {
  const double root = (std::sqrt(t) - std::sqrt(x)) * c + std::sqrt(x);
  return root * root;
}

double StepSquared(YLevelDetector&, double t, double x, double c, double, double&) {
  return std::sqrt((t * t - x * x) * c + x * x);
}

double StepLog(YLevelDetector&, double, double, double c, double lnX, double& L) {
  L = (L - lnX) * c + lnX;
  return std::exp(L);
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
  return t + CustomShare(detector.AttackCurve, d, c) * d;
}

double StepCustomRelease(YLevelDetector& detector, double t, double x, double c, double, double&) {
  const double d = t - x;
  return t - CustomShare(detector.ReleaseCurve, d, c) * d;
}

double StepCustomAttackLog(YLevelDetector& detector, double t, double x, double c, double lnX, double& L) {
  return LogMove(CustomShare(detector.AttackCurve, x - t, c), lnX, L);
}

double StepCustomReleaseLog(YLevelDetector& detector, double t, double x, double c, double lnX, double& L) {
  return LogMove(CustomShare(detector.ReleaseCurve, t - x, c), lnX, L);
}

double ReleaseTimeManual(const YReleaseTimeParameters&, YLevelDetectorState&, double c, double) { return c; }

// Both automatic rules keep T inside [0, the longer bound]: with the speed taken as at least 0 the
// rules never leave it, and a state from elsewhere cannot carry a negative time in.
double ReleaseTimeAutomatic(const YReleaseTimeParameters& p, YLevelDetectorState& state, double c, double t) {
  if (!UpdateDue(state)) return c;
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

double ReleaseTimeAutomaticFast(const YReleaseTimeParameters& p, YLevelDetectorState& state, double c, double t) {
  if (!UpdateDue(state)) return c;
  double T = state.ReleaseSamples;
  T = t > p.Threshold ? std::min(T + p.K1, p.Maximum) : std::max(T + p.K0, p.Minimum);
  T = std::clamp(T, 0.0, std::max(p.Minimum, p.Maximum));
  state.ReleaseSamples = T;
  return CoefficientOfSamples(T);
}

double ReleaseTimeSquareRoot(const YReleaseTimeParameters& p, YLevelDetectorState& state, double c, double t) {
  if (!UpdateDue(state)) return c;
  const double rise = t > p.Threshold ? std::sqrt((t - p.Threshold) * p.K0) * p.K1 : 0.0;
  return CoefficientOfSamples((p.Minimum + rise) * p.SampleRate);
}

double ReleaseTimeSloped(const YReleaseTimeParameters& p, YLevelDetectorState& state, double c, double t) {
  if (!UpdateDue(state)) return c;
  const double rise = t > p.Threshold ? std::min(t - p.Threshold, 1.0) * p.K0 : 0.0;
  return CoefficientOfSamples(std::max(p.Minimum + rise, 0.0001) * p.SampleRate);
}

double ReleaseTimeSlopedFromZero(const YReleaseTimeParameters& p, YLevelDetectorState& state, double c, double t) {
  if (!UpdateDue(state)) return c;
  return CoefficientOfSamples((std::min(t, 1.0) * p.K0 + p.Minimum) * p.SampleRate);
}

const StepRule kStepRules[8] = {
    {StepLog, true, StepSquared, false},
    {StepSqrt, false, StepLinear, false},
    {StepLogGap, true, StepSqrt, false},
    {StepLinear, false, StepLog, true},
    {StepSquared, false, StepLogGapRelease, true},
    {StepLogSteep, true, StepLogSteepRelease, true},
    {StepCustomAttack, false, StepCustomRelease, false},
    {StepCustomAttackLog, true, StepCustomReleaseLog, true},
};

}  // namespace LevelDetectorSteps
