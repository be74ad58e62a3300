#pragma once

#include "modulation/modulators/YLevelDetector.h"

// The step rules of the level detector's attack and release and its release-time functions, each
// of its kind's one signature (YLevelDetector.h).
namespace LevelDetectorSteps {

LevelStepFunction StepLinear, StepSqrt, StepSquared, StepLog, StepLogGap, StepLogSteep, StepLogGapRelease,
    StepLogSteepRelease, StepCustomAttack, StepCustomRelease, StepCustomAttackLog, StepCustomReleaseLog;

ReleaseTimeFunction ReleaseTimeManual, ReleaseTimeAutomatic, ReleaseTimeAutomaticFast, ReleaseTimeSquareRoot,
    ReleaseTimeSloped, ReleaseTimeSlopedFromZero;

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

// The attack and release stage of an attack mode and a release mode (0 to 7 each); with ahead, the
// one that takes the next piece's running mean beside its steps, else one that leaves it.
AttackReleaseFunction* AttackReleaseRunOf(std::int32_t attackMode, std::int32_t releaseMode, bool ahead);

}  // namespace LevelDetectorSteps
