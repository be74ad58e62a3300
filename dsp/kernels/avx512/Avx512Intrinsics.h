#pragma once

// The intrinsics every AVX-512 source uses: it includes this file, never <immintrin.h> itself, so
// a build for processors without AVX-512 can give the same sources other definitions of them.
#include <immintrin.h>
