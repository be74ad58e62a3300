#pragma once

// The frame of the AVX2 mode kernels: the kernel wrapper, the phase modes (a step bends every
// phase, then the table is read there), the value modes (the table is read, then a step changes
// each value) and the modes that mix a read with the read at the mirrored phase. Only AVX2
// sources include this file: everything here has internal linkage.

#include <algorithm>
#include <cmath>

#include "dsp/kernels/avx2/WaveLanes.h"

namespace avx2 {
namespace {

// The compound modes work through the block in chunks whose scratch arrays stay on the stack.
constexpr int ModeChunk = 256;

// The compound modes' mix: from the first read at k = 0 to the second (passed as the phases) at k = 1, one fused step.
struct Crossfade : PhaseAndValueStep {
  static __m256 Lanes(__m256 x, __m256 y, __m256 k) { return _mm256_fmadd_ps(_mm256_sub_ps(x, y), k, y); }
  static float One(float x, float y, float k) { return std::fmaf(x - y, k, y); }
};

// p + k; the read wraps a phase beyond 1.
struct Offset : PhaseStep {
  static __m256 Lanes(__m256 x, __m256, __m256 k) { return _mm256_add_ps(x, k); }
  static float One(float x, float, float k) { return x + k; }
};

// The bent phase of every sample, then the table at it.
template <class Bend>
void PhaseMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
               int count, bool cubic) {
  RunStep<Bend>(output, phases, parameters, 0, shift, count);
  ReadTable(table, output, output, count, cubic);
}

// The table at every phase, then the values changed in place.
template <class Change, bool FourLanes = true>
void ValueMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
               int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  RunStep<Change, FourLanes>(output, phases, parameters, 0, shift, count);
}

// Per chunk: the table at the phases into the output and at their mirror images, max(1 − p, 0),
// into scratch; then the mix of the two reads (the second passed as the phases).
template <class Mix>
void MirroredMode(const float* table, float* output, const float* phases, const float* parameters,
                  int shift, int count, bool cubic) {
  alignas(64) float mirrored[ModeChunk];
  alignas(64) float second[ModeChunk];
  for (int start = 0; start < count; start += ModeChunk) {
    const int n = std::min(ModeChunk, count - start);
    MapEights(mirrored, phases + start, n,
              [](__m256 x) { return _mm256_max_ps(_mm256_sub_ps(Set(1.0f), x), _mm256_setzero_ps()); });
    ReadTable(table, output + start, phases + start, n, cubic);
    ReadTable(table, second, mirrored, n, cubic);
    RunStep<Mix>(output + start, second, parameters, start, shift, n);
  }
}

}  // namespace
}  // namespace avx2

// A mode kernel of the AVX2 build: its body runs on the table the holder points to, read only when
// there is a sample, with the shift taken modulo 32.
#define AVX2_MODE_KERNEL(name, ...)                                                                             \
  void name(const float* const* holder, float* output, const float* phases, const float* parameters, int shift, \
            int count, bool cubic) {                                                                            \
    if (count > 0) __VA_ARGS__(*holder, output, phases, parameters, shift & 31, count, cubic);                 \
  }
