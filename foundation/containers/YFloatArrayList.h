#pragma once

#include "foundation/containers/YAlignedArray.h"

// A list of small float arrays; Assign (and copying) gives a deep copy of every array's values.
using YFloatArrayList = YArray<YAlignedArray<float, 2>, 2>;
