#pragma once

#include <atomic>

#include "dsp/kernels/KernelSignatures.h"
#include "dsp/kernels/KernelSlot.h"

// The instruction-set builds of the kernels.
enum class KernelBuild { Sse2, Avx2, Avx512 };

// The build whose body a slot's dispatcher binds at a processor level: AVX-512 above 8, AVX2 at
// 8, SSE2 below, as the slot's row in KernelList.h says.
constexpr KernelBuild BuildForSlot(KernelSlot slot, int level) {
  switch (slot) {
#define KERNEL_SLOT(number, name, sse2, atAvx2, atAvx512, ...) \
  case KernelSlot::name:                                       \
    return level > 8 ? KernelBuild::atAvx512 : level == 8 ? KernelBuild::atAvx2 : KernelBuild::Sse2;
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
  }
  return KernelBuild::Sse2;
}

// The table through which every block routine reaches a vector kernel. Each slot starts at its own
// dispatcher, which on the slot's first call (from any thread) asks for the processor level, stores
// the chosen body in the slot and passes the call on; later calls go straight to the body. The
// entries are never reset. Call a slot as SimdKernelTable::Get<KernelSlot::ClampFloat>()(...).
#if defined(__clang__)
// Every entry is defined and explicitly instantiated once, in SimdKernelTable.cpp.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wundefined-var-template"
#endif
class SimdKernelTable {
 public:
  template <KernelSlot S>
  class Slot {
   public:
    using Kernel = KernelType<S>;

    // A plain pointer load, so it may be inlined into any build's code.
    [[gnu::always_inline]] static Kernel* Get() { return entry.load(std::memory_order_relaxed); }

    // The body of each build that the dispatcher may bind.
    static Kernel* Candidate(KernelBuild build);
    static Kernel* Dispatcher();
    static bool IsBound() { return Get() != Dispatcher(); }

   private:
    static std::atomic<Kernel*> entry;
    template <KernelSlot, typename>
    friend struct LazyDispatcher;
  };

  template <KernelSlot S>
  [[gnu::always_inline]] static KernelType<S>* Get() {
    return Slot<S>::Get();
  }
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
