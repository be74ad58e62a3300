#pragma once

#include <emmintrin.h>

// The loop shape and lane helpers shared by the SSE2 wave-table readers, the mode kernels and
// their block helpers.
namespace sse2 {
// Internal linkage on purpose: these must never be merged with a copy built for another
// instruction set.
namespace {

// The parameter of the sample at position: parameter[position >> shift], parameter[position] when
// shift is 0.
inline float ParameterAt(const float* parameter, int position, int shift) {
  return parameter[shift != 0 ? position >> shift : position];
}

inline __m128 ParametersAt(const float* parameter, int position, int shift) {
  if (shift == 0) return _mm_loadu_ps(parameter + position);
  return _mm_setr_ps(parameter[position >> shift], parameter[(position + 1) >> shift],
                     parameter[(position + 2) >> shift], parameter[(position + 3) >> shift]);
}

// Each shaper has One(x, y, c) for a sample and Group(x, y, c) for four, with x the phase, y the
// sample the output already holds and c the parameter; ReadsPhase and ReadsOutput say which of x
// and y it uses. Four samples per step while four remain, the rest one at a time.
template <class Shaper>
void Shape(float* output, const float* phases, const float* parameter, int start, int shift, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    // Phases and samples are loaded before anything is stored, so output may be phases.
    const __m128 x = Shaper::ReadsPhase ? _mm_loadu_ps(phases + i) : _mm_setzero_ps();
    const __m128 y = Shaper::ReadsOutput ? _mm_loadu_ps(output + i) : _mm_setzero_ps();
    _mm_storeu_ps(output + i, Shaper::Group(x, y, ParametersAt(parameter, start + i, shift)));
  }
  for (; i < count; ++i) {
    const float x = Shaper::ReadsPhase ? phases[i] : 0.0f;
    const float y = Shaper::ReadsOutput ? output[i] : 0.0f;
    output[i] = Shaper::One(x, y, ParameterAt(parameter, start + i, shift));
  }
}

struct PhaseShaper {
  static constexpr bool ReadsPhase = true;
  static constexpr bool ReadsOutput = false;
};

struct ValueShaper {
  static constexpr bool ReadsPhase = false;
  static constexpr bool ReadsOutput = true;
};

// The Catmull-Rom cubic through a, b, c, d between b and c, at t.
inline float CatmullRom(float a, float b, float c, float d, float t) {
  return b + t * (0.5f * (c - a) + t * ((a - 2.5f * b + 2.0f * c - 0.5f * d) + t * (0.5f * (d - a) + 1.5f * (b - c))));
}
inline __m128 CatmullRom(__m128 a, __m128 b, __m128 c, __m128 d, __m128 t) {
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 third =
      _mm_add_ps(_mm_mul_ps(half, _mm_sub_ps(d, a)), _mm_mul_ps(_mm_set1_ps(1.5f), _mm_sub_ps(b, c)));
  const __m128 second = _mm_sub_ps(
      _mm_add_ps(_mm_sub_ps(a, _mm_mul_ps(_mm_set1_ps(2.5f), b)), _mm_mul_ps(_mm_set1_ps(2.0f), c)),
      _mm_mul_ps(half, d));
  const __m128 inner =
      _mm_add_ps(_mm_mul_ps(half, _mm_sub_ps(c, a)), _mm_mul_ps(t, _mm_add_ps(second, _mm_mul_ps(t, third))));
  return _mm_add_ps(b, _mm_mul_ps(t, inner));
}

}  // namespace
}  // namespace sse2
