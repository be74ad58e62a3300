#pragma once

#include <cstdint>
#include <memory>

#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "modulation/modulators/YLevelDetectorSettings.h"
#include "modulation/modulators/YLevelDetectorState.h"

class YLevelDetector;

// What the release-time functions read: slots 0 to 3 depend on the mode, the last two are the
// threshold and the sample rate.
struct YReleaseTimeParameters {
  double K0 = 0.0;
  double K1 = 0.0;
  double Minimum = 0.0;
  double Maximum = 0.0;
  double Threshold = 0.0;
  double SampleRate = 0.0;
};

// The new release coefficient after the envelope became t; c is the current one. The modes that
// follow the signal are asked at every 16th sample.
using ReleaseTimeFunction = double(const YReleaseTimeParameters& parameters, YLevelDetectorState& state, double c,
                                   double t);
// One step of the envelope from t towards the input x with coefficient c; lnX is log2(x + 1e-15)
// and L the logarithmic envelope (in base 2), which the logarithmic rules read and write.
using LevelStepFunction = double(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
// The attack and release stage over count envelope inputs in place, with scratch for count floats
// in which it forms the logarithms of the values it reads them of (the logarithmic rules and the
// comparisons between logarithms), the logarithmic envelope L and whether it is stale (a rule of
// the other kind moved the envelope since L was last set); exact forms every envelope value with
// the exact exponential, and every logarithm with the exact function. In a run made for it, the aheadCount
// samples at ahead (the next piece's, none of these) go through the state's running mean in place
// beside the steps, sample for sample as YMovingAverage::Process takes them: the mean's chain from
// sample to sample and the envelope's then run side by side instead of one after the other.
using AttackReleaseFunction = void(YLevelDetector& detector, YLevelDetectorState& state, float* samples, float* logs,
                                   std::int32_t count, double& L, bool& stale, bool exact, float* ahead,
                                   std::int32_t aheadCount);

// The coefficients of a level detector, prepared from its settings: it turns blocks of power values
// (squared amplitudes) into a smoothed amplitude envelope in five stages: averaging with an optional
// hold, a square root, an optional exact sliding hold, attack and release by one of eight step rules
// each with a release time that may follow the signal, and the block maximum. One detector serves
// any number of states; it has no lock, and its owner prepares it outside the audio thread.
class YLevelDetector {
 public:
  // The longest averaging and hold windows, in samples (about 350 s at 48 kHz).
  static constexpr std::int32_t kMaximumWindow = 1 << 24;

  // The custom step modes' shapes and their compiled curves: a custom step moves by the shape's
  // value at its distance to the input.
  struct CustomShapes {
    YEnvelope AttackShape;
    YEnvelope ReleaseShape;
    YEnvelopeCurve AttackCurve;
    YEnvelopeCurve ReleaseCurve;
  };
  struct WithoutCustomShapes {};

  // With both custom shapes flat at 1.
  YLevelDetector();
  // Without custom shapes, for owners that never ask for the custom modes and keep many
  // detectors: there a custom mode steps as Fast.
  explicit YLevelDetector(WithoutCustomShapes);
  YLevelDetector(const YLevelDetector&) = delete;
  YLevelDetector& operator=(const YLevelDetector&) = delete;
  virtual ~YLevelDetector();

  // Both custom shapes back to a flat line at 1; nothing without them.
  void ResetShapes();
  // The custom shapes of a detector made with them.
  CustomShapes& GetCustomShapes() { return *customShapes; }
  bool HasCustomShapes() const { return customShapes != nullptr; }
  // Computes every coefficient for settings.SampleRate and compiles the custom shapes the modes use.
  // Times below 0 count as 0, values that are not finite as their defaults, the threshold as at
  // least 0 and below 1, the release speed as at least 0, and modes outside their lists as their
  // defaults; valid settings are used as they are. States keep their values: bind them again.
  void Prepare(const YLevelDetectorSettings& settings);
  // Returns a state to silence; reads nothing of the detector.
  static void ResetState(YLevelDetectorState& state);
  // Points the state at this detector and sizes its windows (which allocates: set-up only).
  void BindState(YLevelDetectorState& state);
  // Replaces count power values by the envelope, in place. A value that is not finite or below 0
  // counts as 0, so it cannot poison the envelope.
  void Process(YLevelDetectorState& state, float* samples, std::int32_t count);

  // Whether every detector takes its logarithms and exponentials from the exact functions, sample
  // by sample, instead of from the vector forms (within 1.2e-5 dB of them): the reference the
  // product's output is compared with. The release coefficients that follow the signal come from
  // their short series either way (within one rounding step of the exact exponential). Off unless
  // a test or a comparison sets it; any thread.
  static void SetExactMath(bool exact);
  static bool UsesExactMath();

  double SampleRate = 0.0;
  bool TrueRMS = true;
  bool NoAveraging = true;
  double AveragingLength = 0.0;  // R, in samples
  double InputWeight = 1.0;      // 1 - g of the one-pole smoother
  double Feedback = 0.0;         // g
  bool SlidingHold = false;
  bool LimitLevel = false;
  double HoldDecay = 0.0;
  std::int32_t HoldLength = 0;  // H, in samples
  double AttackCoefficient = 0.0;
  double Floor = 0.0;
  std::int32_t ReleaseTimeMode = YLevelDetectorSettings::Manual;
  double ManualReleaseCoefficient = 0.0;
  YReleaseTimeParameters ReleaseParameters;
  ReleaseTimeFunction* ReleaseTime = nullptr;
  LevelStepFunction* AttackStep = nullptr;
  LevelStepFunction* ReleaseStep = nullptr;
  bool AttackNeedsLog = false;
  bool ReleaseNeedsLog = false;
  AttackReleaseFunction* AttackRelease = nullptr;  // the two modes' rules compiled into one loop
  AttackReleaseFunction* AttackReleaseAhead = nullptr;  // the same, with the next piece's running mean

 private:
  std::unique_ptr<CustomShapes> customShapes;

  // The logarithmic envelope L, carried from piece to piece; stale while a rule of the other kind
  // moved the envelope since L was last set.
  struct LogEnvelope {
    double L;
    bool stale;
    bool exact;  // UsesExactMath() at the block's start
  };
  // Whether the averaging is the running mean alone, which a piece's attack and release stage then
  // takes for the next piece.
  bool AveragesAhead() const;
  // One piece; averaged when its averaging was taken already, and the next piece's nextCount
  // samples at next then averaged beside its attack and release.
  void ProcessPiece(YLevelDetectorState& state, float* samples, std::int32_t count, LogEnvelope& logEnvelope,
                    bool averaged, float* next, std::int32_t nextCount);
  void RunAveraging(YLevelDetectorState& state, float* samples, std::int32_t count) const;
  void RunAttackRelease(YLevelDetectorState& state, float* samples, std::int32_t count, LogEnvelope& logEnvelope,
                        float* next, std::int32_t nextCount);
};

// exp(-1 / (time × rate)) with time × rate at most 1e15, so the result stays below 1; 0 (an
// immediate response) when time × rate is below 1e-10 or NaN.
double TimeCoefficient(double time, double rate);
