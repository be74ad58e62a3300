#pragma once

#include "dsp/kernels/KernelSignatures.h"

// The SSE2 bodies of the built kernel slots, from the rows of KernelList.h; each has exactly its
// slot's type. Only the kernel table (and benchmarks that compare a slot call with a direct one)
// call them by name.
namespace sse2 {

#define KERNEL_BODY(name) KernelType<KernelSlot::name> name;
#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, KERNEL_BODY)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef KERNEL_BODY

}  // namespace sse2
