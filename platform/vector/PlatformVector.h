#pragma once

// Our vector library: whole-array fills, copies and arithmetic on float and double buffers, with
// the semantics of the Intel IPP signal-processing functions they stand in for:
//   VectorCopy (float, double)     ippsCopy_32f, ippsCopy_64f
//   VectorConvert                  ippsConvert_32f64f, ippsConvert_64f32f (rounded to nearest)
//   VectorSet (float, double)      ippsSet_32f, ippsSet_64f
//   VectorZero                     ippsZero_32f
//   VectorSquare                   ippsSqr_32f
//   VectorSquareInPlace            ippsSqr_32f_I
//   VectorAddProduct               ippsAddProduct_32f
//   VectorMultiplyConstant         ippsMulC_32f
//   VectorMultiplyConstantInPlace  ippsMulC_32f_I
//   VectorThresholdBelowInPlace    ippsThreshold_LT_32f_I
//   VectorAddInPlace               ippsAdd_32f_I
//   VectorAddConstant              ippsAddC_32f
//   VectorAbs, VectorAbsInPlace    ippsAbs_32f, ippsAbs_32f_I
//   VectorSqrtInPlace              ippsSqrt_32f_I
//   VectorLnInPlace                ippsLn_32f_I
//   VectorSumAccurate              ippsSum_32f with ippAlgHintAccurate
//   VectorWindowBartlettInPlace    ippsWinBartlett_32f_I
//   VectorWindowBlackmanInPlace    ippsWinBlackman_32f_I
//   VectorWindowBlackmanOptimalInPlace  ippsWinBlackmanOpt_32f_I
//   VectorAllocateFloats           ippsMalloc_32f
//   VectorFree                     ippsFree
// Arguments come in IPP's order (sources, destination, length). Every function returns a status:
// 0 on success, VectorNullPointer when a pointer is null, VectorBadSize when the length is not
// positive; nothing is written unless it succeeds. Every product and sum is rounded on its own.

namespace platform {

using VectorStatus = int;
inline constexpr VectorStatus VectorOk = 0;
inline constexpr VectorStatus VectorBadSize = -6;
inline constexpr VectorStatus VectorNullPointer = -8;

// destination[i] = source[i]; the buffers must not overlap.
VectorStatus VectorCopy(const float* source, float* destination, int length);
VectorStatus VectorCopy(const double* source, double* destination, int length);

// destination[i] = source[i] in the other precision; a double beyond the float range becomes an
// infinity.
VectorStatus VectorConvert(const float* source, double* destination, int length);
VectorStatus VectorConvert(const double* source, float* destination, int length);

// destination[i] = value.
VectorStatus VectorSet(float value, float* destination, int length);
VectorStatus VectorSet(double value, double* destination, int length);

// destination[i] = 0.
VectorStatus VectorZero(float* destination, int length);

// destination[i] = source[i] × source[i].
VectorStatus VectorSquare(const float* source, float* destination, int length);
VectorStatus VectorSquareInPlace(float* sourceDestination, int length);

// sourceDestination[i] = sourceDestination[i] + first[i] × second[i].
VectorStatus VectorAddProduct(const float* first, const float* second, float* sourceDestination, int length);

// destination[i] = source[i] × value; destination may be source.
VectorStatus VectorMultiplyConstant(const float* source, float value, float* destination, int length);
// sourceDestination[i] = sourceDestination[i] × value.
VectorStatus VectorMultiplyConstantInPlace(float value, float* sourceDestination, int length);

// sourceDestination[i] = level where it is below level.
VectorStatus VectorThresholdBelowInPlace(float* sourceDestination, int length, float level);

// sourceDestination[i] = sourceDestination[i] + source[i].
VectorStatus VectorAddInPlace(const float* source, float* sourceDestination, int length);

// destination[i] = source[i] + value; destination may be source.
VectorStatus VectorAddConstant(const float* source, float value, float* destination, int length);

// destination[i] = |source[i]|.
VectorStatus VectorAbs(const float* source, float* destination, int length);
VectorStatus VectorAbsInPlace(float* sourceDestination, int length);

// sourceDestination[i] = √sourceDestination[i]; a negative value becomes NaN, as in IPP, but the
// status stays 0: callers that may hold negatives raise them to 0 first.
VectorStatus VectorSqrtInPlace(float* sourceDestination, int length);

// sourceDestination[i] = ln sourceDestination[i] within an ulp; 0 gives −∞ and a negative value NaN,
// with status 0.
VectorStatus VectorLnInPlace(float* sourceDestination, int length);

// *sum = the sum of source[0 … length − 1], added up in double in index order and rounded once.
VectorStatus VectorSumAccurate(const float* source, int length, float* sum);

// The windows multiply sourceDestination[n] by w(n), n = 0 … N − 1, and need N ≥ 3 (else
// VectorBadSize). Bartlett: the triangle 2n/(N − 1) rising to the middle and falling back to 0.
// Blackman: (α + 1)/2 − cos(2πn/(N − 1))/2 − (α/2)·cos(4πn/(N − 1)); α = −0.16 is the classic window,
// the optimal one takes α = −0.5 / (1 + cos(2π/(N − 1))).
VectorStatus VectorWindowBartlettInPlace(float* sourceDestination, int length);
VectorStatus VectorWindowBlackmanInPlace(float* sourceDestination, int length, float alpha);
VectorStatus VectorWindowBlackmanOptimalInPlace(float* sourceDestination, int length);

// A block of length floats aligned to 64 bytes, or null when length is not positive or memory is
// short; released with VectorFree (which takes null).
float* VectorAllocateFloats(int length);
void VectorFree(void* block);

}  // namespace platform
