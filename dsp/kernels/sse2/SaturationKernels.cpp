// SSE2 body of the saturation-kernel selector and the block kernels it hands out: one group of
// five per curve kind 0 to 6, each the curve's form applied sample by sample.

#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/saturation/SaturatorCurves.h"

namespace sse2 {

SaturationKernel* SaturationKernelSelector(bool antiAliased, bool driven, bool folded, int kind) {
  if (kind < 0 || kind > 8) return nullptr;
  return saturation::BlockGroups[saturation::GroupOfKind(kind)][saturation::FormOf(antiAliased, driven, folded)];
}

}  // namespace sse2
