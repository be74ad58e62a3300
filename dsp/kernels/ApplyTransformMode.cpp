/*
 * Picks the SIMD kernel for a waveform mode and runs it. Mode 0 has two kernels of its own, which
 * take no parameters or shift; the rest share one signature, and a compile-time sequence turns the
 * run-time mode into the slot that the table's getter takes as a template argument.
 */
#include "dsp/kernels/ApplyTransformMode.h"

#include <utility>

#include "dsp/kernels/SimdKernelTable.h"

namespace {

constexpr int FirstModeSlot = static_cast<int>(KernelSlot::ModeSkew);
static_assert(FirstModeSlot == 5 && static_cast<int>(KernelSlot::ModeSelfPhaseTwice) == FirstModeSlot + 28,
              "modes 1 to 29 run in slots 5 to 33");

// Calls the kernel of the one mode among 1 … 29 that equals mode.
template <int... Offsets>
void RunModeKernel(std::integer_sequence<int, Offsets...>, const float* const* holder, int mode, float* output,
                   const float* phases, const float* parameters, int shift, int count, bool cubic) {
  (void)((mode == Offsets + 1 &&
          (SimdKernelTable::Get<static_cast<KernelSlot>(FirstModeSlot + Offsets)>()(holder, output, phases,
                                                                                   parameters, shift, count, cubic),
           true)) ||
         ...);
}

}  // namespace

void ApplyTransformMode(const float* const* holder, int mode, float* output, const float* phases,
                        const float* parameters, int shift, int count, bool cubic) {
  if (mode == 0) {
    if (cubic) {
      SimdKernelTable::Get<KernelSlot::WaveLookupCubic>()(holder, output, phases, count);
    } else {
      SimdKernelTable::Get<KernelSlot::WaveLookupLinear>()(holder, output, phases, count);
    }
    return;
  }
  // Offsets run from 0 to 28: mode 7 matches offset 6, calls slot 11 and ends the fold there,
  // while an unmatched mode calls nothing.
  RunModeKernel(std::make_integer_sequence<int, TransformModeCount - 1>(), holder, mode, output, phases, parameters,
                shift, count, cubic);
}
