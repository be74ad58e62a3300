#pragma once

#include "modulation/modulators/YLevelDetector.h"

// The step rules of the level detector's attack and release and its release-time functions.
namespace LevelDetectorSteps {

double StepLinear(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepSqrt(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepSquared(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepLog(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepLogGap(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepLogSteep(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepLogGapRelease(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepLogSteepRelease(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepCustomAttack(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepCustomRelease(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepCustomAttackLog(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);
double StepCustomReleaseLog(YLevelDetector& detector, double t, double x, double c, double lnX, double& L);

double ReleaseTimeManual(const YReleaseTimeParameters& parameters, YLevelDetectorState& state, double c, double t);
double ReleaseTimeAutomatic(const YReleaseTimeParameters& parameters, YLevelDetectorState& state, double c, double t);
double ReleaseTimeAutomaticFast(const YReleaseTimeParameters& parameters, YLevelDetectorState& state, double c,
                                double t);
double ReleaseTimeSquareRoot(const YReleaseTimeParameters& parameters, YLevelDetectorState& state, double c,
                             double t);
double ReleaseTimeSloped(const YReleaseTimeParameters& parameters, YLevelDetectorState& state, double c, double t);
double ReleaseTimeSlopedFromZero(const YReleaseTimeParameters& parameters, YLevelDetectorState& state, double c,
                                 double t);

// The rules of one step mode, and whether each reads and writes the logarithmic envelope.
struct StepRule {
  LevelStepFunction* attack;
  bool attackNeedsLog;
  LevelStepFunction* release;
  bool releaseNeedsLog;
};
// Modes 0 to 7: Slowest, Slow, Medium, Fast, Fastest, Extreme, Custom, Custom (logarithmic).
inline constexpr StepRule kStepRules[8] = {
    {StepLog, true, StepSquared, false},
    {StepSqrt, false, StepLinear, false},
    {StepLogGap, true, StepSqrt, false},
    {StepLinear, false, StepLog, true},
    {StepSquared, false, StepLogGapRelease, true},
    {StepLogSteep, true, StepLogSteepRelease, true},
    {StepCustomAttack, false, StepCustomRelease, false},
    {StepCustomAttackLog, true, StepCustomReleaseLog, true},
};

// The attack and release stage of an attack mode and a release mode (0 to 7 each).
AttackReleaseFunction* AttackReleaseRunOf(std::int32_t attackMode, std::int32_t releaseMode);

}  // namespace LevelDetectorSteps
