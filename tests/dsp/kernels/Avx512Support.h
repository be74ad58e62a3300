#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dsp/kernels/SimdKernelTable.h"
#include "platform/PlatformCPU.h"
#include "tests/dsp/kernels/Avx2Support.h"

// How the tests reach the AVX-512 bodies: natively where the processor has AVX-512 F and BW with
// their register state enabled, else through the same sources compiled a second time against
// SIMDe (namespace avx512_shim, tests/avx512_shim/), which needs the AVX2 build's processor.
// A program that ran AVX-512 rows says at its end which way they ran.

#if defined(KELVORY_AVX512_SHIM)
namespace avx512_shim {
#define AVX512_BODY(name) KernelType<KernelSlot::name> name;
#include "dsp/kernels/avx512/Avx512BodyList.h"
#undef AVX512_BODY
}  // namespace avx512_shim
#endif

// What this processor lacks for the AVX-512 build, empty when it has all of it (the reading of
// the processor level: F and BW, and the opmask and upper zmm state in XCR0 bits 5 to 7).
inline std::string MissingForAvx512() {
  const platform::CPUFeatures f = platform::ReadCPUFeatures();
  std::string missing;
  const auto need = [&](bool present, const char* name) {
    if (!present) missing += missing.empty() ? name : std::string(", ") + name;
  };
  need(f.highestLeaf >= 7 && (f.leaf7Ebx >> 16 & 1) != 0, "avx512f");
  need(f.highestLeaf >= 7 && (f.leaf7Ebx >> 30 & 1) != 0, "avx512bw");
  need((f.leaf1Ecx >> 27 & 1) != 0 && (f.enabledStateMask & 0xe0) == 0xe0, "opmask and zmm state");
  return missing;
}

// Which AVX-512 bodies a row runs.
enum class Avx512Run { Native, Shim, None };

inline std::atomic<int>& Avx512RowsRun(Avx512Run run) {
  static std::atomic<int> counts[2];
  return counts[run == Avx512Run::Native ? 0 : 1];
}

// Why the native AVX-512 bodies do not run here, empty when they do: the processor lacks AVX-512,
// or KELVORY_TEST_AVX512_SHIM is set, which runs the shim build's bodies on a processor that has it
// (so the shim build is tested where it is made, too).
inline std::string WhyNotNative() {
  if (const std::string missing = MissingForAvx512(); !missing.empty()) return "the processor lacks " + missing;
  if (std::getenv("KELVORY_TEST_AVX512_SHIM") != nullptr) return "KELVORY_TEST_AVX512_SHIM is set";
  return "";
}

// Why no AVX-512 body can run here, empty when one can.
inline std::string WhyNoAvx512() {
  if (WhyNotNative().empty()) return "";
#if defined(KELVORY_AVX512_SHIM)
  if (const std::string missing = MissingForAvx2(); !missing.empty()) {
    return WhyNotNative() + ", and the shim build needs the AVX2 build's processor (lacking " + missing + ")";
  }
  return "";
#else
  return WhyNotNative() + ", and this tree has no shim build";
#endif
}

inline Avx512Run Avx512RunHere() {
  if (WhyNotNative().empty()) return Avx512Run::Native;
  return WhyNoAvx512().empty() ? Avx512Run::Shim : Avx512Run::None;
}

// The shim build's body of a slot, null where that build has none of its own.
template <KernelSlot S>
struct ShimBody {
  static KernelType<S>* Get() { return nullptr; }
};
#if defined(KELVORY_AVX512_SHIM)
#define AVX512_BODY(name)                                 \
  template <>                                             \
  struct ShimBody<KernelSlot::name> {                     \
    static KernelType<KernelSlot::name>* Get() { return &avx512_shim::name; } \
  };
#include "dsp/kernels/avx512/Avx512BodyList.h"
#undef AVX512_BODY
#endif

// The body the AVX-512 level runs for a slot: the native one where the processor has AVX-512,
// else the shim build's own body, else (a slot borrowed from a lower build) the borrowed one.
// Null when nothing AVX-512 can run here. Each call counts as one row run.
template <KernelSlot S>
KernelType<S>* Avx512Body() {
  const Avx512Run run = Avx512RunHere();
  if (run == Avx512Run::None) return nullptr;
  Avx512RowsRun(run).fetch_add(1, std::memory_order_relaxed);
  if (run == Avx512Run::Shim) {
    if (auto* body = ShimBody<S>::Get()) return body;
  }
  return SimdKernelTable::Slot<S>::Candidate(KernelBuild::Avx512);
}

// The whole table as the AVX-512 level binds it, with the shim build's bodies in place of the
// native ones where the processor lacks AVX-512: composites then run the build end to end. Only
// while no other thread calls a kernel; false when nothing AVX-512 can run here.
inline bool BindEverySlotForAvx512() {
  const Avx512Run run = Avx512RunHere();
  if (run == Avx512Run::None) return false;
  if (run == Avx512Run::Native) {
    SimdKernelTable::BindEverySlotAtLevel(9);
    return true;
  }
  const auto bind = [&]<KernelSlot S>() {
    auto* body = SimdKernelTable::Slot<S>::Candidate(BuildForSlot(S, 9));
    if (BuildForSlot(S, 9) == KernelBuild::Avx512) {
      if (auto* shim = ShimBody<S>::Get()) body = shim;
    }
    SimdKernelTable::Slot<S>::Bind(body);
  };
#define BIND_SLOT(name) bind.template operator()<KernelSlot::name>();
#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, BIND_SLOT)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef BIND_SLOT
  Avx512RowsRun(run).fetch_add(1, std::memory_order_relaxed);
  return true;
}

#define SKIP_WITHOUT_AVX512()                                                    \
  if (const std::string why = WhyNoAvx512(); !why.empty()) {                     \
    GTEST_SKIP() << "the AVX-512 rows cannot run here: " << why;                 \
  }

// The last line of a program that ran AVX-512 rows: "AVX-512 skipped" when the native bodies did
// not run, with why and how many rows the shim build ran instead.
class Avx512Summary : public testing::EmptyTestEventListener {
  void OnTestProgramEnd(const testing::UnitTest&) override {
    const int native = Avx512RowsRun(Avx512Run::Native).load();
    const int shim = Avx512RowsRun(Avx512Run::Shim).load();
    if (native > 0) std::printf("AVX-512 bodies run natively: %d times\n", native);
    if (const std::string why = WhyNotNative(); !why.empty()) {
      const std::string none = WhyNoAvx512();
      std::printf("AVX-512 skipped (%s); the shim build's bodies ran %d times instead%s\n", why.c_str(), shim,
                  none.empty() ? "" : (": " + none).c_str());
    }
  }
};

// The shim run (KELVORY_TEST_AVX512_SHIM) on a processor without AVX-512 would repeat the plain
// run, whose rows take the shim build's bodies there already: it skips every test instead.
class Avx512ShimRunRepeatsPlainRun : public testing::Environment {
  void SetUp() override {
    if (std::getenv("KELVORY_TEST_AVX512_SHIM") != nullptr && !MissingForAvx512().empty()) {
      GTEST_SKIP() << "the plain run's AVX-512 rows take the shim build's bodies here";
    }
  }
};

inline const auto* const avx512ShimRunChecked = testing::AddGlobalTestEnvironment(new Avx512ShimRunRepeatsPlainRun);

inline const bool avx512SummaryListening = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new Avx512Summary);
  return true;
}();
