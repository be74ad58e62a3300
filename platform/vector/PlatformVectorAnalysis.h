#pragma once

#include "platform/vector/PlatformVector.h"

// The analysis functions of the vector library, with the semantics of the Intel IPP functions they
// stand in for and the status rules of PlatformVector.h:
//   VectorPhaseComplex      ippsPhase_32fc
//   VectorMagnitudeComplex  ippsMagnitude_32fc
//   VectorMax               ippsMax_32f
//   VectorMin               ippsMin_32f
//   VectorMaxAbs            ippsMaxAbs_32f
//   VectorMinMax            ippsMinMax_32f
//   VectorMaxIndex          ippsMaxIndx_32f
//   VectorMinIndex          ippsMinIndx_32f
//   VectorMinMaxIndex       ippsMinMaxIndx_32f
//   VectorDotProduct        ippsDotProd_32f
//   VectorMultiply          ippsMul_32f
// Complex vectors are interleaved pairs (re, im); their length counts pairs. Every index is that of
// the first occurrence of the extreme value.
namespace platform {

// phases[k] = atan2(im_k, re_k), in −π … π.
VectorStatus VectorPhaseComplex(const float* complexSource, float* phases, int length);
// magnitudes[k] = √(re_k² + im_k²), without overflow for large parts.
VectorStatus VectorMagnitudeComplex(const float* complexSource, float* magnitudes, int length);

VectorStatus VectorMax(const float* source, int length, float* maximum);
// A NaN is passed over by both; the minimum is NaN only when every value is.
VectorStatus VectorMin(const float* source, int length, float* minimum);
// *maximum = the largest |source[i]|, 0 or more.
VectorStatus VectorMaxAbs(const float* source, int length, float* maximum);
VectorStatus VectorMinMax(const float* source, int length, float* minimum, float* maximum);
VectorStatus VectorMaxIndex(const float* source, int length, float* maximum, int* index);
VectorStatus VectorMinIndex(const float* source, int length, float* minimum, int* index);
VectorStatus VectorMinMaxIndex(const float* source, int length, float* minimum, int* minimumIndex, float* maximum,
                               int* maximumIndex);

// *product = Σ first[i] × second[i], added up in double and rounded once.
VectorStatus VectorDotProduct(const float* first, const float* second, int length, float* product);

// destination[i] = first[i] × second[i]; destination may be either source.
VectorStatus VectorMultiply(const float* first, const float* second, float* destination, int length);

}  // namespace platform
