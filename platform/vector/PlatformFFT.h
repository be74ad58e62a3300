#pragma once

#include "platform/vector/PlatformVector.h"

// The real FFT of the vector library, over FFTW in single precision, with the Perm layout of the
// Intel IPP real transforms it stands in for (ippsFFTFwd_RToPerm_32f, ippsFFTInv_PermToR_32f):
//   [R0, R(N/2), Re1, Im1, …, Re(N/2 − 1), Im(N/2 − 1)]
// for a power-of-two length N ≥ 2. The forward transform is unscaled; the inverse divides by N when
// asked. Both may run in place and from any number of threads at once.
namespace platform {

// The forward and inverse plans of one length, shared by the whole process and never released.
struct VectorFFTPlans;

// The largest length a plan is made for.
inline constexpr int VectorFFTMaxLength = 1 << 24;

// The plans of a length, made on the first request under one process-wide lock, on arrays of their
// own (planning may write its arrays, and it allocates: call it off the audio thread).
// Later requests of the same length take no lock. Null when the length is not a power of two
// from 2 to VectorFFTMaxLength, or when FFTW cannot plan it.
const VectorFFTPlans* VectorFFTGetPlans(int length);

// The number of work floats the transforms of a length need; the work block must come from
// VectorAllocateFloats. 0 for a length that has no plans.
int VectorFFTWorkLength(int length);

// destination = the Perm spectrum of the plans' length of samples in source. VectorNullPointer
// when a pointer is null.
VectorStatus VectorFFTForwardToPerm(const VectorFFTPlans* plans, const float* source, float* destination,
                                    float* work);
// destination = the samples whose Perm spectrum source holds, divided by the length when
// divideByLength is set.
VectorStatus VectorFFTInverseFromPerm(const VectorFFTPlans* plans, const float* source, float* destination,
                                      float* work, bool divideByLength);

// The length the plans were made for.
int VectorFFTLength(const VectorFFTPlans* plans);

// sourceDestination = source × sourceDestination for two Perm spectra of length values
// (ippsMulPerm_32f_I): the first two values, real, one by one, then complex products of the pairs.
// length must be even; VectorBadSize otherwise or when it is not positive.
VectorStatus VectorMultiplyPerm(const float* source, float* sourceDestination, int length);

}  // namespace platform
