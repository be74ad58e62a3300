#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/curves/YEnvelope.h"
#include "foundation/math/SharedRandomState.h"
#include "modulation/adsr/YADSR.h"

// An ADSR set up as the envelope modulator does it, at 48 kHz without a lock.
inline void SetUpAt48k(YADSR& adsr) { adsr.SetUp(nullptr, 48000.0); }

// Applied and Edited both changed, then the template rebuilt: what a committed parameter does.
template <typename Change>
void Commit(YADSR& adsr, Change change) {
  change(adsr.Edited);
  adsr.Applied = adsr.Edited;
  adsr.Update();
}

// "(x, y) (x, y) ..." of an envelope's points, x and y to 10 significant digits.
inline std::string PointsText(const YEnvelope& envelope) {
  std::ostringstream text;
  text.precision(10);
  for (std::int32_t i = 0; i < envelope.GetCount(); ++i) {
    if (i > 0) text << ' ';
    text << '(' << envelope.GetPoint(i).X << ", " << envelope.GetPoint(i).Y << ')';
  }
  return text.str();
}

// The six times of a timeline.
inline std::vector<double> Times(const YADSR::VoiceShape& shape) {
  return {shape.AttackStart, shape.AttackEnd, shape.HoldEnd, shape.DecayEnd, shape.ReleaseStart, shape.End};
}

// A shared random state whose next draws are all negative as 32-bit stamps.
inline std::uint64_t StateWithNegativeDraws(int draws) {
  for (std::uint64_t seed = 1;; ++seed) {
    std::uint64_t state = seed;
    bool negative = true;
    for (int i = 0; i < draws && negative; ++i) negative = static_cast<std::int32_t>(NextRandom48(state)) < 0;
    if (negative) return seed;
  }
}
