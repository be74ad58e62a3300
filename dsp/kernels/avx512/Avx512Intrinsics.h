#pragma once

// The intrinsics every AVX-512 source uses: it includes this file (before any other header that
// includes <immintrin.h>), never <immintrin.h> itself, so a build for processors without AVX-512
// can give the same sources other definitions of them. That build (the tests' only) names its
// header in KELVORY_AVX512_INTRINSICS; the library's own build has the processor's.
#if defined(KELVORY_AVX512_INTRINSICS)
#include KELVORY_AVX512_INTRINSICS
#else
// GCC 12 warns inside its own AVX-512 header, wherever an intrinsic with an undefined pass-through
// operand (rcp14, getmant, the conversions) is inlined: the header's self-initialised placeholder.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif
