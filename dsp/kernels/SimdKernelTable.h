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

// Whether a build has a body of its own for a built slot: the SSE2 build for every one, the AVX2
// build for the slots of Avx2BodyList.h, the AVX-512 build for those of Avx512BodyList.h. A slot
// bound to a build without its own body runs the best body that build's processors can run:
// AVX-512 processors the AVX2 body where there is one, the SSE2 body otherwise.
constexpr bool HasOwnBody(KernelSlot slot, KernelBuild build) {
  switch (build) {
    case KernelBuild::Sse2:
      return true;
    case KernelBuild::Avx2:
      return false
#define AVX2_BODY(name) || slot == KernelSlot::name
#include "dsp/kernels/avx2/Avx2BodyList.h"
#undef AVX2_BODY
          ;
    case KernelBuild::Avx512:
      return false
#define AVX512_BODY(name) || slot == KernelSlot::name
#include "dsp/kernels/avx512/Avx512BodyList.h"
#undef AVX512_BODY
          ;
  }
  return false;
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
    // Test seam: the slot holds this body from now on, for a test build of bodies the table does
    // not know. Only while no other thread calls a kernel.
    static void Bind(Kernel* body);

   private:
    static std::atomic<Kernel*> entry;
    template <KernelSlot, typename>
    friend struct LazyDispatcher;
    friend class SimdKernelTable;
  };

  template <KernelSlot S>
  [[gnu::always_inline]] static KernelType<S>* Get() {
    return Slot<S>::Get();
  }

  // Benchmark seam: binds every slot at once to the body of a level (held to the processor's), so
  // one run can time the builds' composites against each other. Only while no other thread calls
  // a kernel.
  static void BindEverySlotAtLevel(int level);
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
