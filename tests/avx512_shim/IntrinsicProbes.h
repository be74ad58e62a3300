/*
 * Declares one list of probes in two namespaces, so that a single test can call both builds with
 * the same arrays and compare what comes back. The list is a macro over the namespace name, which
 * keeps the two sets of signatures identical. Callers supply the storage: sixteen elements for
 * float and int32 lanes, eight wherever doubles take part, and six words for the masks of
 * CompareInts. Gather bases must cover each selected index. The probes share no state and can be
 * called in any order.
 */
#pragma once

#include <cstdint>

// Each AVX-512 intrinsic that the shim build defines itself, applied once to arrays of lanes: the
// same source built natively (namespace avx512_probes) and in the shim build
// (avx512_probes_shim), so a test can hold the shim's lanes against the processor's.
#define AVX512_PROBES(space)                                                                              \
  namespace space {                                                                                       \
  void Rcp14(const float* in, float* out);                                                                \
  void Rsqrt14(const float* in, float* out);                                                              \
  void GetMantissa(const float* in, float* out, int interval, int sign);                                  \
  void TruncateToInts(const float* in, std::int32_t* out);                                                \
  void RoundToInts(const float* in, std::int32_t* out);                                                   \
  void IntsToFloats(const std::int32_t* in, float* out);                                                  \
  void FloatsToDoublesAndBack(const float* in, double* wide, float* out);                                 \
  void IntsToDoubles(const std::int32_t* in, double* out);                                                \
  void MaskedFloats(const float* in, float* out, unsigned mask, bool zeroing);                            \
  void MaskedInts(const std::int32_t* in, std::int32_t* out, unsigned mask, bool zeroing);                \
  void MaskedDoubles(const double* in, double* out, unsigned mask, bool zeroing);                         \
  void GatherFloats(const float* base, const std::int32_t* index, unsigned mask, float* out);             \
  void GatherInts(const std::int32_t* base, const std::int32_t* index, unsigned mask, std::int32_t* out); \
  void GatherDoubles(const double* base, const std::int32_t* index, unsigned mask, double* out);          \
  void CompareInts(const std::int32_t* a, const std::int32_t* b, unsigned* masks);                        \
  float Sum(const float* in);                                                                             \
  void MultiplyAdd(const float* a, const float* b, const float* c, float* out);                           \
  unsigned MaskOperations(unsigned a, unsigned b);                                                        \
  }

// Both expansions only declare. A probe added to the macro appears in both namespaces at once, and
// a call to it links only if a definition exists in the namespace called.
AVX512_PROBES(avx512_probes)
AVX512_PROBES(avx512_probes_shim)
