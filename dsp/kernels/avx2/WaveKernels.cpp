// AVX2 bodies of the wave-table readers: the phase ramp, the linear and cubic reads along a 32-bit
// phase accumulator (one cycle is 2^32, the top 13 bits the entry, the low 19 bits the fraction),
// and the lookups at given phases. Vector lanes gather their entries with indexes masked to the
// table; single samples read the guards beside the ends instead.

#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/WaveLanes.h"

namespace avx2 {

void ReadWaveTableCubic(const float* table, float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) _mm256_storeu_ps(output + i, WaveRead::CubicAt(table, _mm256_loadu_ps(phases + i)));
  if (i + 4 <= count) {
    StoreFour(output + i, WaveRead::CubicAt(table, LoadFour(phases + i)));
    i += 4;
  }
  // The single samples read the guards.
  for (; i < count; ++i) {
    float f;
    const float* q = table + EntryOf(phases[i], f);
    output[i] = CatmullRomOne(q[-1], q[0], q[1], q[2], f);
  }
}

#include "dsp/kernels/WaveReaderEntries.h"

}  // namespace avx2
