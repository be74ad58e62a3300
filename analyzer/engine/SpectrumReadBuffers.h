#pragma once

#include <cstdint>

#include "dsp/primitives/AlignedFloats.h"

// The buffers of one read-out of an analyzer: the bins read from an accumulator, their copy for
// deharmonizing, the blend of the super-resolution levels and the grids' work. Each thread that
// reads has its own set, so no read-out writes into another's.
struct YSpectrumReadBuffers {
  AlignedFloats magnitudes;
  AlignedFloats copy;
  AlignedFloats blend;
  AlignedFloats work;

  // For an FFT of n samples whose grids need at most workLength work values.
  void Size(std::int32_t n, std::int32_t workLength);
  void Swap(YSpectrumReadBuffers& other) noexcept;
};
