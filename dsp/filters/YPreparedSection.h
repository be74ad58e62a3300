#pragma once

#include <cstring>

#include "dsp/filters/YFilterSectionDesign.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/StateVariableSteps.h"

// A section's state-variable form prepared for the block kernel, and the coefficients it was made
// from: the form is made again when the section's coefficients differ by a bit, so whatever writes
// a design (a design step, a dynamic block, a copy) leaves no stale form behind, and short blocks
// skip the form's set-up. All zeros is "not made yet".
struct YPreparedSection {
  YStateVariableSteps steps;
  double design[5] = {};

  // The form of section, made again first when its coefficients changed. Compared by bits, so a
  // coefficient that is not a number makes the form every time (and passes the samples as the
  // kernel does). Allocates nothing: fit for a block.
  const YStateVariableSteps& StepsOf(const YFilterSectionDesign& section) {
    const double made[5] = {section.b0, section.b1, section.b2, section.c1, section.c2};
    if (!steps.stable || std::memcmp(made, design, sizeof made) != 0) {
      SimdKernelTable::Get<KernelSlot::StateVariableStepsPrepare>()(&section, &steps);
      std::memcpy(design, made, sizeof made);
    }
    return steps;
  }
};
