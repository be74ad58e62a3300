#pragma once

// What every build's block kernel of prepared state-variable steps does around its vector steps:
// the samples of a design with no stable form pass, a memory of another design is carried over,
// and the samples after the last whole step go one at a time through the one-sample form, whose
// memory the block then leaves.
// Internal linkage on purpose: every instruction-set build compiles its own copy.

#include "dsp/filters/SectionStep.h"
#include "dsp/filters/StateVariableForm.h"
#include "dsp/kernels/StateVariableSteps.h"

namespace stateVariable {
namespace {

// The start of a block: false when it is done, as no stable filter has these coefficients (the
// samples pass and the memory rests); otherwise the memory carried over to the design.
inline bool BeginSteps(const YStateVariableSteps& k, YStateVariableState* state, const float* input, float* output,
                       int count) {
  if (k.stable) {
    ContinueWithDesign(*state, k.g, k.k);
    return true;
  }
  if (input != output) {
    for (int i = 0; i < count; ++i) output[i] = input[i];
  }
  *state = {};
  return false;
}

// A memory past this many times the output limit only comes from inputs far beyond any signal; it
// is held there, and a memory that is not a number starts again from rest.
constexpr double MemoryLimit = 100.0 * section::OutputLimit;

inline double LimitMemory(double m) {
  if (!(m == m)) return 0.0;
  return m > MemoryLimit ? MemoryLimit : (m < -MemoryLimit ? -MemoryLimit : m);
}

// Samples i to count − 1 from the memory [band, low] and the memory before the sample that led to
// it; the state then holds the memory and, as a trapezoidal integrator's output is the mean of its
// memories around a sample, the last outputs.
inline void FinishSteps(const YStateVariableSteps& k, double band, double low, double bandBefore, double lowBefore,
                        const float* input, float* output, int i, int count, YStateVariableState* state) {
  for (; i < count; ++i) {
    const double x = section::Finite(static_cast<double>(input[i]));
    output[i] = static_cast<float>(section::Limit(k.output[0] * band + k.output[1] * low + k.direct * x));
    const double nextBand = k.transition[0][0] * band + k.transition[0][1] * low + k.input[0] * x;
    bandBefore = band;
    lowBefore = low;
    low = k.transition[1][0] * band + k.transition[1][1] * low + k.input[1] * x;
    band = nextBand;
  }
  *state = {LimitMemory(band), LimitMemory(low), LimitMemory(0.5 * (bandBefore + band)),
            LimitMemory(0.5 * (lowBefore + low)), k.g, k.k};
}

}  // namespace
}  // namespace stateVariable
