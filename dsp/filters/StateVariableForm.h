#pragma once

#include <cmath>

#include "dsp/filters/YFilterSection.h"

// The running memory of a section in the state-variable form on one channel: the memories of its
// two integrators, whose outputs are the band-pass and the low-pass of the input, those outputs
// at the last sample, and the integrator gain g and damping k of the design that made them (0
// where no design made them). All zeros is the rest state.
//
// A trapezoidal integrator's memory is its last output plus g times its last input. When the
// design jumps, that second part belongs to the old g: left as it is, a design at a high
// frequency (large g) hands a low one memories several times its outputs, which a wide design's
// output mix then rings with far above both designs' gain. So memories met by a design whose g or
// k differs by more than GainJump are first carried over to it: they continue from the last low
// output, from the last high output (the first integrator's input) and from the band output's
// damped level k·band, which a wider design (larger k) would otherwise weigh up by k_new / k_old
// in its mix; towards a narrower one the band output itself continues, so that a resonance is not
// handed a level its own input never built. Smaller changes (a gain that moves from sample to
// sample) are followed as they come, as within a block, and leave the output as it was.
struct YStateVariableState {
  double band = 0.0;
  double low = 0.0;
  double lastBand = 0.0;
  double lastLow = 0.0;
  double g = 0.0;
  double k = 0.0;
};

namespace stateVariable {
// Internal linkage on purpose: every instruction-set build compiles its own copy.
namespace {

constexpr double GainJump = 0.01;

// Carries the memories over to a design of integrator gain gNew and damping kNew, if they were
// made with another; memories no design made, and a design with no stable form, are left.
inline void ContinueWithDesign(YStateVariableState& m, double gNew, double kNew) {
  if (!(m.g > 0.0) || !(m.k > 0.0) || !(gNew > 0.0) || !(kNew > 0.0)) return;
  if (std::fabs(gNew - m.g) <= GainJump * m.g && std::fabs(kNew - m.k) <= GainJump * m.k) return;
  // The first integrator's last input, and the band output whose damped level k·band continues.
  const double high = (m.band - m.lastBand) / m.g;
  if (kNew > m.k) m.lastBand *= m.k / kNew;
  m.band = m.lastBand + gNew * high;
  m.low = m.lastLow + gNew * m.lastBand;
  m.g = gNew;
  m.k = kNew;
}

// The integrator gain and the damping of sample j of count rows of the six state-variable factors
// (transition band by band, input by difference, low by difference, …), from the factors of the
// difference, 2·a2 and 2·g·a2 with a2 = g / (1 + g² + g·k); 0 for a sample that passes.
inline double RowsGain(const double* rows, int count, int j) {
  const double byDifference = rows[count + j];
  return byDifference > 0.0 ? rows[2 * count + j] / byDifference : 0.0;
}
inline double RowsDamping(const double* rows, int count, int j, double g) {
  return g > 0.0 ? (2.0 * g / rows[count + j] - 1.0 - g * g) / g : 0.0;
}

// A section record's memory in the state-variable form, and back.
inline YStateVariableState MemoryOf(const YFilterSectionState& s) { return {s.y1, s.x1, s.y2, s.x2, s.g, s.k}; }
inline YFilterSectionState RecordOf(const YStateVariableState& m) {
  return {m.band, m.low, m.lastBand, m.lastLow, m.g, m.k};
}

}  // namespace
}  // namespace stateVariable

// A section's response rebuilt as a trapezoidal state-variable filter with output mix: for the
// memory s = (band, low),
//   y = output · s + direct · x,   s' = transition · s + input · x.
// Its memories are integrator levels, on the scale of the signal whatever the design, so a design
// that jumps between blocks continues from them with a transient bounded by the new design's own
// gain. A direct form's feedback memory instead holds outputs of the earlier design, which a
// resonance of the new one can amplify hundreds of times. At rest the response is the direct
// form's to within rounding.
struct StateVariableForm {
  double g = 0.0;  // the integrators' gain
  double k = 0.0;  // the damping
  double transition[2][2] = {};
  double input[2] = {};
  double output[2] = {};
  double direct = 0.0;
};

// Rebuilds the section's response; false, with form untouched, when a coefficient is not finite
// or a pole lies on or outside the unit circle, where the form does not exist.
bool MakeStateVariableForm(const YFilterSectionDesign& section, StateVariableForm& form);
