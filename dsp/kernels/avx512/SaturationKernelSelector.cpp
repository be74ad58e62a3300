// AVX-512 body of the saturation-kernel selector: the other builds' table. Where a kernel plugs in:
// a curve kind gets this build's kernels by its row in SaturationKindList.h and its own file that
// defines the row's SaturationForms; nothing here changes. A kind without a row, and a form its
// row leaves null (the anti-aliased sine and rational forms, which are the AVX2 build's
// routines), is handed out as the AVX2 build's kernel.

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/SaturationFrame512.h"

namespace avx512 {
namespace {

const SaturationForms* OwnForms(int group) {
  switch (group) {
#define SATURATION_KIND(kind, forms) \
  case kind:                         \
    return &forms;
#include "dsp/kernels/avx512/SaturationKindList.h"
#undef SATURATION_KIND
    default:
      return nullptr;
  }
}

}  // namespace

SaturationKernel* SaturationKernelSelector(bool antiAliased, bool driven, bool folded, int kind) {
  if (kind < 0 || kind > 8) return nullptr;
  const SaturationForms* const own = OwnForms(saturation::GroupOfKind(kind));
  SaturationKernel* const kernel =
      own != nullptr ? own->kernels[saturation::FormOf(antiAliased, driven, folded)] : nullptr;
  return kernel != nullptr ? kernel : avx2::SaturationKernelSelector(antiAliased, driven, folded, kind);
}

}  // namespace avx512
