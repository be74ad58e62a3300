#include "dsp/kernels/SimdKernelTable.h"

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "foundation/system/CPULevel.h"

// This file is built at the baseline instruction set: the dispatchers run before anything is
// known about the processor.

template <KernelSlot S, typename Signature>
struct LazyDispatcher;

template <KernelSlot S, typename Result, typename... Arguments>
struct LazyDispatcher<S, Result(Arguments...)> {
  static Result Call(Arguments... arguments) {
    using Slot = SimdKernelTable::Slot<S>;
    // Threads that race here all store the same body: the level is computed once and cached.
    auto* body = Slot::Candidate(BuildForSlot(S, GetCPULevel()));
    Slot::entry.store(body, std::memory_order_relaxed);
    return body(arguments...);
  }
};

template <KernelSlot S>
constinit std::atomic<KernelType<S>*> SimdKernelTable::Slot<S>::entry{&LazyDispatcher<S, KernelType<S>>::Call};

template <KernelSlot S>
KernelType<S>* SimdKernelTable::Slot<S>::Dispatcher() {
  return &LazyDispatcher<S, KernelType<S>>::Call;
}

template <KernelSlot S>
void SimdKernelTable::Slot<S>::Bind(KernelType<S>* body) {
  entry.store(body, std::memory_order_relaxed);
}

// Internal linkage: a helper of the same name elsewhere (a test's) must never be linked to these.
namespace {

// The AVX2 body of a slot where it has one.
template <KernelSlot S>
KernelType<S>* Avx2Body() {
  return nullptr;
}
#define AVX2_BODY(name)                                         \
  template <>                                                   \
  KernelType<KernelSlot::name>* Avx2Body<KernelSlot::name>() { \
    return &avx2::name;                                         \
  }
#include "dsp/kernels/avx2/Avx2BodyList.h"
#undef AVX2_BODY

// The AVX-512 body of a slot where it has one.
template <KernelSlot S>
KernelType<S>* Avx512Body() {
  return nullptr;
}
#define AVX512_BODY(name)                                         \
  template <>                                                     \
  KernelType<KernelSlot::name>* Avx512Body<KernelSlot::name>() { \
    return &avx512::name;                                         \
  }
#include "dsp/kernels/avx512/Avx512BodyList.h"
#undef AVX512_BODY

}  // namespace

// Every built slot of KernelList.h with its candidate bodies: each build takes its own body where
// it has one, else the best body of a build below it (AVX-512 the AVX2 body, then the SSE2 body).
#define SLOT_BODIES(name)                                                                                \
  template <>                                                                                            \
  KernelType<KernelSlot::name>* SimdKernelTable::Slot<KernelSlot::name>::Candidate(KernelBuild build) { \
    if (build == KernelBuild::Avx512) {                                                                  \
      if (auto* body = Avx512Body<KernelSlot::name>()) return body;                                      \
    }                                                                                                    \
    if (build != KernelBuild::Sse2) {                                                                    \
      if (auto* body = Avx2Body<KernelSlot::name>()) return body;                                        \
    }                                                                                                    \
    return &sse2::name;                                                                                  \
  }                                                                                                      \
  template class SimdKernelTable::Slot<KernelSlot::name>;

#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, SLOT_BODIES)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef SLOT_BODIES

void SimdKernelTable::BindEverySlotAtLevel(int level) {
  const int bound = level < HostCPULevel() ? level : HostCPULevel();
#define BIND_SLOT(name) \
  Slot<KernelSlot::name>::entry.store(Slot<KernelSlot::name>::Candidate(BuildForSlot(KernelSlot::name, bound)));
#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, BIND_SLOT)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef BIND_SLOT
}
