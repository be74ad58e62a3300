#pragma once

#include "dsp/filters/YFilterSection.h"

// The published two-stage loudness weighting at 48 kHz as two sections (c = −a): stage 0 the
// shelf, stage 1 the high-pass. The independent reference of the weighting's design.
inline YFilterSection PublishedLoudnessStage(int stage) {
  YFilterSection s;
  if (stage == 0) {
    s.b0 = 1.53512485958697;
    s.b1 = -2.69169618940638;
    s.b2 = 1.19839281085285;
    s.c1 = 1.69065929318241;
    s.c2 = -0.73248077421585;
  } else {
    s.b0 = 1.0;
    s.b1 = -2.0;
    s.b2 = 1.0;
    s.c1 = 1.99004745483398;
    s.c2 = -0.99007225036621;
  }
  return s;
}
