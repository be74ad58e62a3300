#pragma once

#include <vector>

#include "dsp/kernels/KernelSignatures.h"

// Scalar references of the kernels, one sample at a time in each kernel's stated precision and
// order of operations (built without fused multiply-adds). Each has its slot's type.
namespace reference {

// The positions of a ramp as the kernels form them: lane k < 4 starts at start + k × step and
// every later value of a lane is the one four samples before plus 4 × step; after the first count
// rounded down to a multiple of group, the samples continue from start + m × step (m samples done)
// adding step once per sample. end receives the position after the last sample.
std::vector<double> RampPositions(int count, double start, double step, int group, double* end = nullptr);

// Declared for every built slot; the vector, channel and curve slots have a definition.
#define KERNEL_REFERENCE(name) KernelType<KernelSlot::name> name;
#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, KERNEL_REFERENCE)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef KERNEL_REFERENCE

}  // namespace reference
