#pragma once

#include <cstdint>

#include "dsp/primitives/YMovingAverage.h"
#include "modulation/modulators/YSlidingMaximum.h"

class YLevelDetector;

// The running state of one level detector on one channel or band: what carries from block to block.
struct YLevelDetectorState {
  // A state at rest, with windows of one sample and no detector.
  YLevelDetectorState();
  YLevelDetectorState(const YLevelDetectorState&) = delete;
  YLevelDetectorState& operator=(const YLevelDetectorState&) = delete;

  double StageValue = 0.0;  // y: the running one-pole or hold value before the square root
  double Envelope = 0.0;    // t: the output of the last sample
  double BlockMaximum = 0.0;
  // False where the owner never reads BlockMaximum: it then stays 0 and costs no pass.
  bool FormsBlockMaximum = true;
  double AttackCoefficient = 0.0;
  double ReleaseCoefficient = 0.0;
  double ReleaseSamples = 0.0;  // T of the automatic release times
  YMovingAverage Average;
  YSlidingMaximum Maximum;
  std::uint8_t UpdateCounter = 0;  // counts samples to the next release-time update
  YLevelDetector* Detector = nullptr;  // the detector the state was bound to; not owned
};
