/*
 * Checks how each kernel slot picks its instruction-set body: the pure mapping from CPU level to
 * build, and the binding that happens on a slot's first call. Binding is process-wide state, so
 * every test that observes it runs its check in a fresh child process and reports through the exit
 * code. There, slots are called with zero arguments or small inputs, and the bound pointer is then
 * compared with the candidate for the level. A forced level has to be set before the first call of
 * a slot, because that call chooses the body.
 */
#include "dsp/kernels/SimdKernelTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/system/CPULevel.h"

namespace {

// Pointer arguments of the "nothing to do" calls: zeroed memory, so records read as zeros. Large
// enough for the biggest record a kernel writes (a section pair with its block table).
alignas(64) unsigned char zeros[1024];

// Declared without a body: the specialization below takes a function type apart into its parameter
// list, and a type that isn't a function fails to compile.
template <typename Signature>
struct NothingToDo;

template <typename Result, typename... Arguments>
struct NothingToDo<Result(Arguments...)> {
  // Count 0 and every other argument 0, false or the zeroed block.
  static std::tuple<Arguments...> Values() {
    // The pack expands to one immediately called lambda per parameter, so a signature (const
    // float*, int, float) yields {zeros, 0, 0.0f}.
    return {[] {
      if constexpr (std::is_pointer_v<Arguments>) {
        return reinterpret_cast<Arguments>(zeros);
      } else {
        return Arguments{};
      }
    }()...};
  }
};

// The argument tuple is built from the slot's own signature, so a new kernel needs no call written
// by hand.
template <KernelSlot S>
void CallWithNothingToDo() {
  std::apply(SimdKernelTable::Get<S>(), NothingToDo<KernelType<S>>::Values());
}

// A slot is bound to the body its dispatcher should have chosen at this level.
template <KernelSlot S>
bool BoundAsAtLevel(int level) {
  return SimdKernelTable::Get<S>() == SimdKernelTable::Slot<S>::Candidate(BuildForSlot(S, level));
}

// Returns false if a slot was bound too early or to another body, but carries on through the list
// so that one run prints all the failing slots. The level passed must be the one in force, not a
// requested level above the processor's.
bool BindEveryBuiltSlot(int level) {
  bool good = true;
  const auto check = [&]<KernelSlot S>() {
    // Has to be read before the call below, which binds the slot.
    const bool wasBound = SimdKernelTable::Slot<S>::IsBound();
    CallWithNothingToDo<S>();
    if (wasBound || !BoundAsAtLevel<S>(level)) {
      std::fprintf(stderr, "slot %d at level %d\n", static_cast<int>(S), level);
      good = false;
    }
  };
// The slot is a template parameter of the lambda's call operator and can't be deduced, hence the
// explicit operator() call.
#define CHECK_SLOT(name) check.template operator()<KernelSlot::name>();
// The kernel list expands this macro once per entry, so it must be defined before the include and
// undefined after it: the list is included again below with another meaning.
#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, CHECK_SLOT)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef CHECK_SLOT
  return good;
}

// Turns a slot known only at run time into the template argument that the table needs, with one
// case per built slot. Slots without a case report false.
bool IsBound(KernelSlot slot) {
  switch (slot) {
#define BOUND_SLOT(name) \
  case KernelSlot::name: \
    return SimdKernelTable::Slot<KernelSlot::name>::IsBound();
#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, BOUND_SLOT)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef BOUND_SLOT
    default:
      return false;
  }
}

// Runs a check in a fresh process, where no slot has been called yet.
void ExpectInFreshProcess(const std::function<bool()>& check) {
  // The threadsafe style starts the test binary again instead of only forking, so the child
  // doesn't inherit slots bound by earlier tests in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(check() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// The builds a slot binds at the levels 0, 6, 7, 8 and 9.
constexpr int Levels[] = {0, 6, 7, 8, 9};

struct BuildRow {
  KernelSlot slot;
  // Parallel to Levels: index 3 is the build expected at level 8.
  KernelBuild atLevel[5];
};

void PrintTo(const BuildRow& row, std::ostream* os) { *os << "slot " << static_cast<int>(row.slot); }

TEST(SimdKernelTable, BuildForSlotFollowsTheLevelAndTheSharedBodies) {
  using B = KernelBuild;
  using S = KernelSlot;
  // A higher level doesn't always mean a wider body: LinearMapFloat stays on Avx2 at level 9,
  // XorScrambleBytes goes back to Sse2 there, and PositionRampFill is Sse2 throughout.
  const BuildRow rows[] = {
      {S::WaveLookupLinear, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::AnyAboveThreshold, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::ScaleOffsetFloat, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::LinearMapFloat, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx2}},
      {S::ScaleOffsetDouble, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::LinearMapDouble, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx2}},
      {S::SineMapDouble, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::PositionRampFill, {B::Sse2, B::Sse2, B::Sse2, B::Sse2, B::Sse2}},
      {S::ResampleCubicFloat, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::XorScrambleBytes, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Sse2}},
      {S::SectionProcessFloat, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::SectionBlockTablePrepare, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx2}},
      {S::SectionPairBlockTablePrepare, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::FilterCascadeKernel, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::StateVariableStepsFloat, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx512}},
      {S::StateVariableStepsPrepare, {B::Sse2, B::Sse2, B::Sse2, B::Sse2, B::Sse2}},
      {S::StateVariableStepsTwoSingle, {B::Sse2, B::Sse2, B::Sse2, B::Sse2, B::Sse2}},
      {S::StateVariableCascadeTwoFloat, {B::Sse2, B::Sse2, B::Sse2, B::Avx2, B::Avx2}},
  };
  for (const BuildRow& row : rows) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(BuildForSlot(row.slot, Levels[i]), row.atLevel[i])
          << testing::PrintToString(row) << " at level " << Levels[i];
    }
  }
}

class SimdKernelTableAtLevel : public testing::TestWithParam<int> {};

TEST_P(SimdKernelTableAtLevel, FirstCallBindsTheBodyOfTheLevel) {
  const int level = GetParam();
  ExpectInFreshProcess([level] {
    // A level above the processor's is held to it: no body it cannot run is ever bound.
    ForceCPULevel(level);
    // On a level 8 processor the case for 9 expects level 8 and the bodies of level 8, so the
    // whole suite can run on any host.
    return GetCPULevel() == std::min(level, HostCPULevel()) && BindEveryBuiltSlot(GetCPULevel());
  });
}

INSTANTIATE_TEST_SUITE_P(Levels, SimdKernelTableAtLevel, testing::ValuesIn(Levels));

// A kernel that calls another through the table, with a call that gives it real work.
struct NestedCall {
  KernelSlot caller;
  KernelSlot callee;
  std::function<void()> firstCall;
};

void PrintTo(const NestedCall& row, std::ostream* os) {
  *os << "slot " << static_cast<int>(row.caller) << " calling slot " << static_cast<int>(row.callee);
}

TEST(SimdKernelTable, FirstCallBindsTheSlotsTheKernelCalls) {
  // Static storage lets the captureless lambdas in the rows use these arrays and curves.
  static float floats[8];
  static double doubles[8];
  static const LinearCurve linear{0.0, 1.0};
  static const PowerCurve power{0.0, 1.0, 0.0, 1.0, 1.0, 1.0};
  static const StairsCurve stairs{0.0, 0.0, 1.0, 1.0};
  static const SineCurve sine{0.0, 0.0, 1.0, 1.0};
  using S = KernelSlot;
  using T = SimdKernelTable;
  const NestedCall rows[] = {
      {S::LinearMapFloat, S::ScaleOffsetFloat, [] { T::Get<S::LinearMapFloat>()(&linear, floats, floats, 8); }},
      {S::LinearMapDouble, S::ScaleOffsetDouble, [] { T::Get<S::LinearMapDouble>()(&linear, doubles, doubles, 8); }},
      {S::PowerRampFloat, S::RampFillFloat, [] { T::Get<S::PowerRampFloat>()(&power, floats, 0.0, 0.1, 8); }},
      {S::StairsRampFloat, S::RampFillFloat, [] { T::Get<S::StairsRampFloat>()(&stairs, floats, 0.0, 0.1, 8); }},
      {S::SineRampFloat, S::RampFillFloat, [] { T::Get<S::SineRampFloat>()(&sine, floats, 0.0, 0.1, 8); }},
      {S::PowerRampDouble, S::RampFillDouble, [] { T::Get<S::PowerRampDouble>()(&power, doubles, 0.0, 0.1, 8); }},
      {S::StairsRampDouble, S::RampFillDouble, [] { T::Get<S::StairsRampDouble>()(&stairs, doubles, 0.0, 0.1, 8); }},
      {S::SineRampDouble, S::RampFillDouble, [] { T::Get<S::SineRampDouble>()(&sine, doubles, 0.0, 0.1, 8); }},
      {S::ResampleCubicFloat, S::PositionRampFill,
       [] { T::Get<S::ResampleCubicFloat>()(floats, 8, floats, 8, 0.0, 0.5); }},
  };
  for (const NestedCall& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    ExpectInFreshProcess([&row] {
      // Taken before the call, since a callee that was already bound would prove nothing about the
      // nested call.
      const bool unboundBefore = !IsBound(row.caller) && !IsBound(row.callee);
      row.firstCall();
      return unboundBefore && IsBound(row.caller) && IsBound(row.callee);
    });
  }
}

TEST(SimdKernelTable, CallsWithNothingToDoLeaveOtherSlotsUnbound) {
  ExpectInFreshProcess([] {
    CallWithNothingToDo<KernelSlot::ClampFloat>();
    return IsBound(KernelSlot::ClampFloat) && !IsBound(KernelSlot::ClampDouble) &&
           !IsBound(KernelSlot::OffsetScaleClampFloat);
  });
}

// Eight threads race to make the first call of one slot. Each must get correct output whichever of
// them binds it, and the slot must end on the body of the current level.
TEST(SimdKernelTableThreads, ConcurrentFirstCallsAgreeOnTheBodyAndTheResult) {
  ExpectInFreshProcess([] {
    constexpr int Threads = 8;
    std::atomic<bool> go{false};
    std::atomic<int> correct{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
      threads.emplace_back([&, t] {
        float data[12];
        // Shifted by the thread's number so that inputs differ: thread 0 clamps -6 to 5, thread 7
        // clamps 1 to 12.
        for (int i = 0; i < 12; ++i) data[i] = static_cast<float>(i - 6 + t);
        while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
        SimdKernelTable::Get<KernelSlot::ClampFloat>()(data, data, 12, -2.0f, 3.0f);
        bool good = true;
        // The kernel worked in place, so the expected value is computed again from the index.
        for (int i = 0; i < 12; ++i) good = good && data[i] == std::clamp(static_cast<float>(i - 6 + t), -2.0f, 3.0f);
        if (good) correct.fetch_add(1);
      });
    }
    // Released only once all the threads exist, so that their first calls can overlap.
    go.store(true, std::memory_order_release);
    // Joining first makes the count final and keeps the captured locals alive while threads use
    // them.
    for (std::thread& thread : threads) thread.join();
    return correct.load() == Threads && BoundAsAtLevel<KernelSlot::ClampFloat>(GetCPULevel());
  });
}

}  // namespace
