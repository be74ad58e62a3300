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

// The mirror image of every phase, max(1 − p, 0).
inline void MirrorPhases(float* output, const float* phases, int count) {
  MapLanes(output, phases, count,
           [](__m256 x) { return _mm256_max_ps(_mm256_sub_ps(Set(1.0f), x), _mm256_setzero_ps()); });
}

#include "dsp/kernels/ModeFrames.h"

}  // namespace
}  // namespace avx2
