#pragma once

#include "dsp/filters/YFilterSection.h"

// The running memory of a section in the state-variable form on one channel: the memories of its
// two integrators, whose outputs are the band-pass and the low-pass of the input. All zeros is
// the rest state.
struct YStateVariableState {
  double band = 0.0;
  double low = 0.0;
};

// A section's response rebuilt as a trapezoidal state-variable filter with output mix: for the
// memory s = (band, low),
//   y = output · s + direct · x,   s' = transition · s + input · x.
// Its memories are integrator levels, on the scale of the signal whatever the design, so a design
// that jumps between blocks continues from them with a transient bounded by the new design's own
// gain. A direct form's feedback memory instead holds outputs of the earlier design, which a
// resonance of the new one can amplify hundreds of times. At rest the response is the direct
// form's to within rounding.
struct StateVariableForm {
  double transition[2][2] = {};
  double input[2] = {};
  double output[2] = {};
  double direct = 0.0;
};

// Rebuilds the section's response; false, with form untouched, when a coefficient is not finite
// or a pole lies on or outside the unit circle, where the form does not exist.
bool MakeStateVariableForm(const YFilterSectionDesign& section, StateVariableForm& form);
