#pragma once

#include "foundation/containers/YArray.h"

// An array of pointers that owns nothing: {items, capacity, count} on the heap, capacities
// 1, 2, 4, 8, ...
template <typename T>
using YPointerArray = YArray<T*, 0>;
