#pragma once

#include "foundation/containers/YArray.h"

// {data, capacity, count} on a 64-byte aligned heap block, without inline room: sample buffers
// and pixel rows.
template <typename T>
using YAlignedBuffer = YArray<T, 0, YAlignedHeap>;
