/*
 * Applies whole-array operations to float and double buffers: copies, fills, element-wise
 * arithmetic, a sum and window functions, plus an aligned allocator for such buffers. An operation
 * validates its arguments first and returns a non-zero status before touching the data, so the
 * loops after that check rely on usable pointers and a positive length. No data is kept between
 * calls; results go only to the caller's buffers. The loops written with SSE intrinsics use
 * unaligned loads and stores, then finish the elements that do not fill a register one at a time.
 */
#include "platform/vector/PlatformVector.h"

#include <emmintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/vector/VectorArguments.h"

namespace platform {

VectorStatus VectorCopy(const float* source, float* destination, int length) {
  // VectorOk is 0, so this condition is true only for an error, which leaves before the first
  // write.
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  std::memcpy(destination, source, static_cast<std::size_t>(length) * sizeof(float));
  return VectorOk;
}

VectorStatus VectorCopy(const double* source, double* destination, int length) {
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  std::memcpy(destination, source, static_cast<std::size_t>(length) * sizeof(double));
  return VectorOk;
}

VectorStatus VectorConvert(const float* source, double* destination, int length) {
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  // Every float has an exact double, so this direction loses nothing.
  for (int i = 0; i < length; ++i) destination[i] = static_cast<double>(source[i]);
  return VectorOk;
}

VectorStatus VectorConvert(const double* source, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  // Narrowing rounds, and a value too small for a float collapses: 1e-50 becomes 0.
  for (int i = 0; i < length; ++i) destination[i] = static_cast<float>(source[i]);
  return VectorOk;
}

namespace {

// Shared by the fills of both types. It relies on +0 being all zero bits in IEEE floats and
// doubles.
template <typename Value>
VectorStatus Clear(Value* destination, int length) {
  if (VectorStatus status = CheckArguments(length, destination)) return status;
  std::memset(destination, 0, static_cast<std::size_t>(length) * sizeof(Value));
  return VectorOk;
}

}  // namespace

// Fills store a register at a time, and a fill of +0 is a clear: the sanitizers check a memset as
// one range, where a plain loop's stores, one check each, made clearing the delay lines the dearest
// step of a plug-in's set-up in the tests.
VectorStatus VectorSet(float value, float* destination, int length) {
  // Compares bits, not values: −0 == 0 is true, yet its sign bit is set, so −0 takes the store
  // loop and keeps its sign. Clear checks the arguments itself, so returning before the check
  // below skips nothing.
  if (std::bit_cast<std::uint32_t>(value) == 0) return Clear(destination, length);
  if (VectorStatus status = CheckArguments(length, destination)) return status;
  const __m128 values = _mm_set1_ps(value);
  int i = 0;
  // With length 10 this writes 0–3 and 4–7, and the next loop writes 8 and 9.
  for (; i + 4 <= length; i += 4) _mm_storeu_ps(destination + i, values);
  for (; i < length; ++i) destination[i] = value;
  return VectorOk;
}

VectorStatus VectorZero(float* destination, int length) { return Clear(destination, length); }

VectorStatus VectorSet(double value, double* destination, int length) {
  if (std::bit_cast<std::uint64_t>(value) == 0) return Clear(destination, length);
  if (VectorStatus status = CheckArguments(length, destination)) return status;
  const __m128d values = _mm_set1_pd(value);
  int i = 0;
  for (; i + 2 <= length; i += 2) _mm_storeu_pd(destination + i, values);
  // A register holds two doubles, so at most one element is left: length 5 leaves index 4.
  if (i < length) destination[i] = value;
  return VectorOk;
}

VectorStatus VectorSquare(const float* source, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  // Each element is read before the same index is written, which lets VectorSquareInPlace pass one
  // buffer as both arguments.
  for (int i = 0; i < length; ++i) destination[i] = source[i] * source[i];
  return VectorOk;
}

VectorStatus VectorSquareInPlace(float* sourceDestination, int length) {
  return VectorSquare(sourceDestination, sourceDestination, length);
}

VectorStatus VectorAddProduct(const float* first, const float* second, float* sourceDestination, int length) {
  if (VectorStatus status = CheckArguments(length, first, second, sourceDestination)) return status;
  // Accumulates into the buffer, so it must hold meaningful values before the first call of a
  // series.
  for (int i = 0; i < length; ++i) sourceDestination[i] += first[i] * second[i];
  return VectorOk;
}

VectorStatus VectorMultiplyConstant(const float* source, float value, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  for (int i = 0; i < length; ++i) destination[i] = source[i] * value;
  return VectorOk;
}

VectorStatus VectorMultiplyConstantInPlace(float value, float* sourceDestination, int length) {
  return VectorMultiplyConstant(sourceDestination, value, sourceDestination, length);
}

VectorStatus VectorThresholdBelowInPlace(float* sourceDestination, int length, float level) {
  if (VectorStatus status = CheckArguments(length, sourceDestination)) return status;
  // max(level, x) is level > x ? level : x, so a NaN and a zero of either sign stay as they were.
  const __m128 floor = _mm_set1_ps(level);
  int i = 0;
  for (; i + 4 <= length; i += 4) {
    // The operand order matters: with the two swapped, a NaN sample would be replaced by level.
    _mm_storeu_ps(sourceDestination + i, _mm_max_ps(floor, _mm_loadu_ps(sourceDestination + i)));
  }
  for (; i < length; ++i) {
    // The strict comparison is false for a NaN and for −0 against 0, so the tail agrees with the
    // register loop.
    if (sourceDestination[i] < level) sourceDestination[i] = level;
  }
  return VectorOk;
}

VectorStatus VectorAddInPlace(const float* source, float* sourceDestination, int length) {
  if (VectorStatus status = CheckArguments(length, source, sourceDestination)) return status;
  for (int i = 0; i < length; ++i) sourceDestination[i] += source[i];
  return VectorOk;
}

VectorStatus VectorAddConstant(const float* source, float value, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  for (int i = 0; i < length; ++i) destination[i] = source[i] + value;
  return VectorOk;
}

VectorStatus VectorAbs(const float* source, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  for (int i = 0; i < length; ++i) destination[i] = std::fabs(source[i]);
  return VectorOk;
}

VectorStatus VectorAbsInPlace(float* sourceDestination, int length) {
  return VectorAbs(sourceDestination, sourceDestination, length);
}

VectorStatus VectorSqrtInPlace(float* sourceDestination, int length) {
  if (VectorStatus status = CheckArguments(length, sourceDestination)) return status;
  // The vector root rounds as the scalar one does; the library call would stop for errno on
  // every negative value and keeps the loop from vectorising.
  int i = 0;
  for (; i + 4 <= length; i += 4) {
    _mm_storeu_ps(sourceDestination + i, _mm_sqrt_ps(_mm_loadu_ps(sourceDestination + i)));
  }
  // Loads and stores a single float, so nothing past length is touched.
  for (; i < length; ++i) _mm_store_ss(sourceDestination + i, _mm_sqrt_ss(_mm_load_ss(sourceDestination + i)));
  return VectorOk;
}

VectorStatus VectorLnInPlace(float* sourceDestination, int length) {
  if (VectorStatus status = CheckArguments(length, sourceDestination)) return status;
  for (int i = 0; i < length; ++i) sourceDestination[i] = std::log(sourceDestination[i]);
  return VectorOk;
}

VectorStatus VectorSumAccurate(const float* source, int length, float* sum) {
  if (VectorStatus status = CheckArguments(length, source, sum)) return status;
  // A float total would drop small terms: 16777216, 1, −16777216 sums to 0 in float but to 1 here.
  double total = 0.0;
  for (int i = 0; i < length; ++i) total += source[i];
  *sum = static_cast<float>(total);
  return VectorOk;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// The windows divide by length − 1, which would be 0 for a single sample.
VectorStatus CheckWindow(const float* sourceDestination, int length) {
  if (sourceDestination == nullptr) return VectorNullPointer;
  return length >= 3 ? VectorOk : VectorBadSize;
}

}  // namespace

VectorStatus VectorWindowBartlettInPlace(float* sourceDestination, int length) {
  if (VectorStatus status = CheckWindow(sourceDestination, length)) return status;
  const double last = length - 1;
  for (int n = 0; n < length; ++n) {
    // Both branches give 1 at the exact middle. Length 5 yields 0, 0.5, 1, 0.5, 0; length 4 has no
    // middle sample and yields 0, 2/3, 2/3, 0.
    const double w = n <= last / 2 ? 2.0 * n / last : 2.0 - 2.0 * n / last;
    sourceDestination[n] = static_cast<float>(sourceDestination[n] * w);
  }
  return VectorOk;
}

namespace {

// Does no checking, so callers run CheckWindow first.
void ApplyBlackman(float* sourceDestination, int length, double alpha) {
  const double step = 2.0 * kPi / (length - 1);
  for (int n = 0; n < length; ++n) {
    // The angle comes from n each time rather than from a running sum, so rounding errors do not
    // build up. With alpha −0.16 the terms are 0.42, 0.5 and 0.08: they cancel at the ends and add
    // up to 1 at the middle of an odd length.
    const double w = (alpha + 1.0) / 2.0 - 0.5 * std::cos(step * n) - alpha / 2.0 * std::cos(2.0 * step * n);
    sourceDestination[n] = static_cast<float>(sourceDestination[n] * w);
  }
}

}  // namespace

VectorStatus VectorWindowBlackmanInPlace(float* sourceDestination, int length, float alpha) {
  if (VectorStatus status = CheckWindow(sourceDestination, length)) return status;
  ApplyBlackman(sourceDestination, length, alpha);
  return VectorOk;
}

VectorStatus VectorWindowBlackmanOptimalInPlace(float* sourceDestination, int length) {
  if (VectorStatus status = CheckWindow(sourceDestination, length)) return status;
  // For length 5 the inner cosine is 0 and alpha is −0.5, so apart from rounding w(1) = 0.25 − 0 −
  // 0.25 = 0 and w(2) = 0.25 + 0.5 + 0.25 = 1.
  ApplyBlackman(sourceDestination, length, -0.5 / (1.0 + std::cos(2.0 * kPi / (length - 1))));
  return VectorOk;
}

namespace {

// Allocation and release must name the same alignment, so both use this constant. The FFT's work
// block layout also counts on 64 bytes.
constexpr std::align_val_t VectorAlignment{64};

}  // namespace

// The nothrow form reports a shortage as null instead of throwing. The floats are uninitialised.
float* VectorAllocateFloats(int length) {
  if (length <= 0) return nullptr;
  return static_cast<float*>(
      ::operator new(static_cast<std::size_t>(length) * sizeof(float), VectorAlignment, std::nothrow));
}

// Only for blocks from VectorAllocateFloats, because the aligned delete must match an aligned new.
void VectorFree(void* block) { ::operator delete(block, VectorAlignment); }

}  // namespace platform
