#pragma once

// The frame of the AVX-512 mode kernels. A step has the AVX2 step's Lanes (eight lanes) and One
// (a single sample) and adds Wide for sixteen lanes. The gathered protocol runs a step from
// progress on: groups of sixteen while sixteen samples remain, then of eight, then of four, and
// stores in progress the first sample it left (fewer than four), which the kernel computes one
// by one. With a shift the groups of sixteen and eight gather their parameters through a vector
// of shifted indexes, the groups of four load them one by one. Only AVX-512 sources include this
// file: everything here has internal linkage.

#include <algorithm>

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/avx2/ModeFrame.h"
#include "dsp/kernels/avx512/WaveLanes512.h"

namespace avx512 {
namespace {

using avx2::ModeChunk;
using avx2::PhaseAndValueStep;
using avx2::PhaseStep;
using avx2::ValueStep;

// a / b from the 14-bit reciprocal estimate and one fused Newton step on the quotient.
inline __m512 Quotient(__m512 a, __m512 b) {
  const __m512 r = _mm512_rcp14_ps(b);
  const __m512 q = _mm512_mul_ps(a, r);
  return _mm512_fnmadd_ps(r, _mm512_fmsub_ps(q, b, a), q);
}

// The parameters of sixteen samples from position: params[(position + lane) >> shift], a
// vector load when shift is 0, else one gather (shift already taken modulo 32), or one broadcast
// when the lanes share an index (one parameter for the block), which saves a slow gather.
inline __m512 ParametersAt(const float* parameters, int position, int shift) {
  if (shift == 0) return _mm512_loadu_ps(parameters + position);
  if (position >> shift == (position + 15) >> shift) return _mm512_set1_ps(parameters[position >> shift]);
  const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i index =
      _mm512_srav_epi32(_mm512_add_epi32(_mm512_set1_epi32(position), lanes), _mm512_set1_epi32(shift));
  return Gather(parameters, index);
}

// The same for the eight lanes of the AVX2 groups.
inline __m256 EightParametersAt(const float* parameters, int position, int shift) {
  if (shift == 0) return _mm256_loadu_ps(parameters + position);
  if (position >> shift == (position + 7) >> shift) return _mm256_broadcast_ss(parameters + (position >> shift));
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i index =
      _mm256_srav_epi32(_mm256_add_epi32(_mm256_set1_epi32(position), lanes), _mm256_set1_epi32(shift));
  const __m256 every = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
  return _mm256_mask_i32gather_ps(_mm256_setzero_ps(), parameters, index, every, 4);
}

// The gathered protocol over out[progress … count): sample j takes parameters[(first + j) >>
// shift]; without FourLanes the groups of four are left to the caller too (fewer than eight
// samples remain). Each group is loaded before it is stored, so out may be the phases.
template <class Step, bool FourLanes = true>
inline void RunGathered(float* out, const float* phases, const float* parameters, int first, int shift,
                        int& progress, int count) {
  int j = progress;
  for (; j + 16 <= count; j += 16) {
    const __m512 x = Step::ReadsPhase ? _mm512_loadu_ps(phases + j) : _mm512_setzero_ps();
    const __m512 y = Step::ReadsOutput ? _mm512_loadu_ps(out + j) : _mm512_setzero_ps();
    _mm512_storeu_ps(out + j, Step::Wide(x, y, ParametersAt(parameters, first + j, shift)));
  }
  for (; j + 8 <= count; j += 8) {
    const __m256 x = Step::ReadsPhase ? _mm256_loadu_ps(phases + j) : _mm256_setzero_ps();
    const __m256 y = Step::ReadsOutput ? _mm256_loadu_ps(out + j) : _mm256_setzero_ps();
    _mm256_storeu_ps(out + j, Step::Lanes(x, y, EightParametersAt(parameters, first + j, shift)));
  }
  if constexpr (FourLanes) {
    for (; j + 4 <= count; j += 4) {
      const __m256 x = Step::ReadsPhase ? avx2::LoadFour(phases + j) : _mm256_setzero_ps();
      const __m256 y = Step::ReadsOutput ? avx2::LoadFour(out + j) : _mm256_setzero_ps();
      avx2::StoreFour(out + j, Step::Lanes(x, y, avx2::ParametersAt(parameters, first + j, shift, 4)));
    }
  }
  progress = j;
}

// A step over the whole of out: the gathered protocol from 0 (with shift 0 its loads are the
// contiguous ones), then the samples it left one by one with the single-sample formula.
template <class Step, bool FourLanes = true>
inline void RunStep(float* out, const float* phases, const float* parameters, int first, int shift, int count) {
  int i = 0;
  RunGathered<Step, FourLanes>(out, phases, parameters, first, shift, i, count);
  for (; i < count; ++i) {
    const float x = Step::ReadsPhase ? phases[i] : 0.0f;
    const float y = Step::ReadsOutput ? out[i] : 0.0f;
    out[i] = Step::One(x, y, avx2::ParameterAt(parameters, first + i, shift));
  }
}

// The AVX2 compound steps with their sixteen lanes.
struct Crossfade : avx2::Crossfade {
  static __m512 Wide(__m512 x, __m512 y, __m512 k) { return _mm512_fmadd_ps(_mm512_sub_ps(x, y), k, y); }
};
struct Offset : avx2::Offset {
  static __m512 Wide(__m512 x, __m512, __m512 k) { return _mm512_add_ps(x, k); }
};

// The mirror image of every phase, max(1 − p, 0): exact, so any grouping gives the same bits.
inline void MirrorPhases(float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512 x = _mm512_loadu_ps(phases + i);
    _mm512_storeu_ps(output + i, _mm512_max_ps(_mm512_sub_ps(Set16(1.0f), x), _mm512_setzero_ps()));
  }
  avx2::MapLanes(output + i, phases + i, count - i,
                 [](__m256 x) { return _mm256_max_ps(_mm256_sub_ps(avx2::Set(1.0f), x), _mm256_setzero_ps()); });
}

#include "dsp/kernels/ModeFrames.h"

}  // namespace
}  // namespace avx512
