#pragma once

#include "foundation/containers/YArray.h"

// The small-buffer array whose heap blocks lie on 64-byte boundaries (samples, coefficients).
template <typename T, int N>
using YAlignedArray = YArray<T, N, YAlignedHeap>;
