#pragma once

// The intrinsics every AVX-512 source uses: it includes this file, never <immintrin.h> itself, so
// a build for processors without AVX-512 can give the same sources other definitions of them.
// That build (the tests' only) names its header in KELVORY_AVX512_INTRINSICS; the library's own
// build has the processor's.
#if defined(KELVORY_AVX512_INTRINSICS)
#include KELVORY_AVX512_INTRINSICS
#else
#include <immintrin.h>
#endif
