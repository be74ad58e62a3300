#pragma once

// The two-channel cascade of prepared state-variable forms, one frame for every build: the
// sections one after another over each step of four samples, the samples between them held in
// the lanes [first, second, first, second] of a float vector (samples n and n + 1 in front,
// n + 2 and n + 3 behind), which is how the next section reads them; the samples after the last
// whole step section after section in place, through the one-sample form. A build gives a
// section's step, whose every output and memory level is StateVariableStepsFloat's lane sum of
// the SSE2 build, term for term in its order (its zero factors included, which decide the sign of
// a zero, and no fused products), so each channel comes out as those steps give it, bit for bit:
// a section's limited output is already finite, as its next section would make it.
// Internal linkage on purpose: every instruction-set build compiles its own copy.
//
// Lanes::Factors(steps) holds a section's factors; Lanes::Memory its two channels' memories, made
// by Lanes::Load(first, second) and read back by Lanes::Band(memory, c) and Lanes::Low(memory, c);
// Lanes::Step(factors, memory, front, back, before) moves the samples through the section and the
// memory on by four samples, and sets before, when asked for, to the memory before the last one.

#include <emmintrin.h>

#include <algorithm>

#include "dsp/kernels/SectionLimitPairs.h"
#include "dsp/kernels/StateVariableStepTail.h"
#include "dsp/kernels/StateVariableSteps.h"

namespace stateVariable {
namespace {

// The sections a cascade runs together, step by step; a longer cascade runs in groups.
constexpr int CascadeGroup = 8;

// Up to CascadeGroup sections of a cascade, from into outputs.
template <typename Lanes>
void RunCascadeGroup(const YStateVariableSteps* const* steps, YStateVariableState* const* firsts,
                     YStateVariableState* const* seconds, int sections, const float* const* from,
                     float* const* outputs, int count) {
  // A section with no stable form passes its samples and rests its memories.
  int kept[CascadeGroup];
  int keptCount = 0;
  for (int j = 0; j < sections; ++j) {
    const bool stable = BeginSteps(*steps[j], firsts[j], outputs[0], outputs[0], count);
    if (BeginSteps(*steps[j], seconds[j], outputs[1], outputs[1], count) && stable) kept[keptCount++] = j;
  }
  if (keptCount == 0) {
    for (int c = 0; c < 2; ++c) {
      if (from[c] != outputs[c]) std::copy(from[c], from[c] + count, outputs[c]);
    }
    return;
  }
  typename Lanes::Factors factors[CascadeGroup];
  typename Lanes::Memory memory[CascadeGroup];
  // The memories before the last sample: a trapezoidal integrator's output is the mean of its
  // memories before and after a sample. A block that ends on a whole step takes them from that step.
  typename Lanes::Memory before[CascadeGroup];
  for (int j = 0; j < keptCount; ++j) {
    const int section = kept[j];
    factors[j] = typename Lanes::Factors(*steps[section]);
    memory[j] = before[j] = Lanes::Load(*firsts[section], *seconds[section]);
  }
  // The sections run skewed, section j on step t − j while section 0 is on step t, so that the
  // sections of one pass over them wait on none of each other: the samples a section hands on wait
  // in carried until the next pass. Later sections go first, taking what they wait for before the
  // section ahead of them hands on its next step.
  const int steps4 = count / 4;
  const bool endsOnStep = 4 * steps4 == count;
  __m128 carried[CascadeGroup][2];
  for (int t = 0; t < steps4 + keptCount - 1; ++t) {
    if (t < steps4) {
      const __m128 a = section::FiniteOrZero(_mm_loadu_ps(from[0] + 4 * t));
      const __m128 b = section::FiniteOrZero(_mm_loadu_ps(from[1] + 4 * t));
      carried[0][0] = _mm_unpacklo_ps(a, b);
      carried[0][1] = _mm_unpackhi_ps(a, b);
    }
    const int firstSection = t - steps4 + 1 > 0 ? t - steps4 + 1 : 0;
    for (int j = std::min(t, keptCount - 1); j >= firstSection; --j) {
      const int step = t - j;
      __m128 front = carried[j][0];
      __m128 back = carried[j][1];
      Lanes::Step(factors[j], memory[j], front, back, endsOnStep && step == steps4 - 1 ? &before[j] : nullptr);
      if (j + 1 < keptCount) {
        carried[j + 1][0] = front;
        carried[j + 1][1] = back;
      } else {
        _mm_storeu_ps(outputs[0] + 4 * step, _mm_shuffle_ps(front, back, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(outputs[1] + 4 * step, _mm_shuffle_ps(front, back, _MM_SHUFFLE(3, 1, 3, 1)));
      }
    }
  }
  const int i = 4 * steps4;
  for (int j = 0; j < keptCount; ++j) {
    const int section = kept[j];
    YStateVariableState* const states[2] = {firsts[section], seconds[section]};
    for (int c = 0; c < 2; ++c) {
      FinishSteps(*steps[section], Lanes::Band(memory[j], c), Lanes::Low(memory[j], c), Lanes::Band(before[j], c),
                  Lanes::Low(before[j], c), j == 0 ? from[c] : outputs[c], outputs[c], i, count, states[c]);
    }
  }
}

template <typename Lanes>
void RunCascadeTwo(const YStateVariableSteps* const* steps, YStateVariableState* const* firsts,
                   YStateVariableState* const* seconds, int sectionCount, const float* const* inputs,
                   float* const* outputs, int count) {
  if (count <= 0) return;
  const float* const* from = inputs;
  for (int j = 0; j < sectionCount; j += CascadeGroup) {
    const int sections = std::min(sectionCount - j, CascadeGroup);
    RunCascadeGroup<Lanes>(steps + j, firsts + j, seconds + j, sections, from, outputs, count);
    from = outputs;
  }
}

}  // namespace
}  // namespace stateVariable
