#pragma once

#include "platform/vector/PlatformVector.h"

namespace platform {

// The status rule of every vector function: null pointers first, then a length that is not positive.
template <typename... Pointers>
VectorStatus CheckArguments(int length, const Pointers*... pointers) {
  if ((!pointers || ...)) return VectorNullPointer;
  return length > 0 ? VectorOk : VectorBadSize;
}

}  // namespace platform
