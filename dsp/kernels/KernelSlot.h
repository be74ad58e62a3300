#pragma once

// The numbers of the slots of the vector-kernel table, from the one list in KernelList.h.
enum class KernelSlot : int {
#define KERNEL_SLOT(number, name, ...) name = number,
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
};

inline constexpr int KernelSlotCount = 0
#define KERNEL_SLOT(...) +1
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
    ;

// KERNEL_IF_BUILT(sse2, MACRO)(arguments) is MACRO(arguments) for a row whose SSE2 body exists,
// and nothing for a slot not built yet.
#define KERNEL_IF_BUILT(sse2, macro) KERNEL_IF_BUILT_##sse2(macro)
#define KERNEL_IF_BUILT_Sse2(macro) macro
#define KERNEL_IF_BUILT_None(macro) KERNEL_NOTHING
#define KERNEL_NOTHING(...)

namespace kernel_list {
constexpr int Numbers[] = {
#define KERNEL_SLOT(number, ...) number,
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
};
constexpr bool NumberedInOrder() {
  for (int i = 0; i < KernelSlotCount; ++i) {
    if (Numbers[i] != i) return false;
  }
  return true;
}
}  // namespace kernel_list
static_assert(kernel_list::NumberedInOrder(), "the rows of KernelList.h number the slots 0, 1, 2, … in order");
