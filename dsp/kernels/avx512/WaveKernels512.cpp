// AVX-512 bodies of the wave-table readers: the phase ramp, the linear and cubic reads along the
// 32-bit phase accumulator and the lookups at given phases, sixteen lanes a group. The lookups
// leave their last count mod 16 to the AVX2 readers; the reads along the accumulator take their
// last count mod 16 one by one with the guards, the ramp its last count mod 64.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/WaveLanes512.h"

namespace avx512 {

void ReadWaveTableCubic(const float* table, float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_ps(output + i, WaveRead::CubicAt(table, _mm512_loadu_ps(phases + i)));
  avx2::ReadWaveTableCubic(table, output + i, phases + i, count - i);
}

#include "dsp/kernels/WaveReaderEntries.h"

}  // namespace avx512
