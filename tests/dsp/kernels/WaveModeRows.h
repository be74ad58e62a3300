#pragma once

// What the tests of the wave-table readers and mode kernels share, whichever build they check:
// each build's bodies of slots 0 to 33, canaried outputs, the counts, phases and parameters of
// the rows, the distance each mode may keep from the double reference, the value grid on a ramp
// and a sine table, and a table between unreadable pages.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "dsp/kernels/ApplyTransformMode.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "tests/dsp/kernels/Avx2Support.h"
#include "tests/dsp/kernels/BlockComparison.h"
#include "tests/dsp/kernels/ModeReference.h"
#include "tests/dsp/kernels/WaveTableFixture.h"

namespace wave_mode_rows {

inline constexpr double CyclesPerUnit = 2.3283064370807974e-10;
inline constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The bodies of slots 0 to 33 of one build.
struct WaveBodies {
  WaveLookupKernel* lookupLinear;
  WaveLookupKernel* lookupCubic;
  KernelType<KernelSlot::PhaseRamp>* phaseRamp;
  WaveReadKernel* readLinear;
  WaveReadKernel* readCubic;
  ModeKernel* modes[TransformModeCount - 1];

  // Mode 0 is the lookup of slot 0 or 1, mode m from 1 on the kernel of slot m + 4.
  const void* KernelOf(int mode, bool cubic) const {
    if (mode == 0) return reinterpret_cast<const void*>(cubic ? lookupCubic : lookupLinear);
    return reinterpret_cast<const void*>(modes[mode - 1]);
  }
  void Run(const float* const* holder, int mode, float* output, const float* phases, const float* parameters,
           int shift, int count, bool cubic) const {
    if (mode == 0) {
      (cubic ? lookupCubic : lookupLinear)(holder, output, phases, count);
      return;
    }
    modes[mode - 1](holder, output, phases, parameters, shift, count, cubic);
  }
};

// The bodies that get.template operator()<Slot>() gives.
template <class Get, int... Offsets>
WaveBodies WaveBodiesFrom(Get get, std::integer_sequence<int, Offsets...>) {
  return {get.template operator()<KernelSlot::WaveLookupLinear>(),
          get.template operator()<KernelSlot::WaveLookupCubic>(),
          get.template operator()<KernelSlot::PhaseRamp>(),
          get.template operator()<KernelSlot::WaveReadLinear>(),
          get.template operator()<KernelSlot::WaveReadCubic>(),
          {get.template operator()<static_cast<KernelSlot>(static_cast<int>(KernelSlot::ModeSkew) + Offsets)>()...}};
}
template <class Get>
WaveBodies WaveBodiesFrom(Get get) {
  return WaveBodiesFrom(get, std::make_integer_sequence<int, TransformModeCount - 1>());
}

inline WaveBodies BodiesOf(KernelBuild build) {
  return WaveBodiesFrom([build]<KernelSlot Slot>() { return Body<Slot>(build); });
}

inline void RunMode(KernelBuild build, const float* const* holder, int mode, float* output, const float* phases,
                    const float* parameters, int shift, int count, bool cubic) {
  BodiesOf(build).Run(holder, mode, output, phases, parameters, shift, count, cubic);
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The phase accumulator of a phase in cycles: its fraction times 4294967295, modulo 2^32.
inline std::uint32_t Accumulator(double x) {
  return static_cast<std::uint32_t>(static_cast<std::int64_t>((x - std::trunc(x)) * 4294967295.0));
}

// An output block with canaries on both sides, starting offset floats past a 64-byte boundary.
using Output = CanariedBlock<float>;

// Largest distance from the double reference on the periodic table (values in −1 … 1, slope up
// to 9.5 a cycle): a few units in the last place of the phase read, where modes 4 to 10 and 28
// reach 16 or 17 cycles, quotients by 1 − m down to 0.01 (1, 13, 14) magnify it, and mode 29 reads
// at a phase made of a value read; the modes with powers and sines add the inline series' error.
inline constexpr double ReferenceTolerance[TransformModeCount] = {
    1e-6, 1e-5, 6e-6, 4e-6, 3e-5, 3e-5, 3e-5, 3e-5, 3e-5, 3e-5, 3e-5, 4e-6, 2e-6, 3e-5, 3e-5,
    8e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 6e-6, 4e-6, 2e-6, 2e-6, 2e-6, 3e-6, 4e-5, 2e-4};

// Phases of one cycle with the edges among them: 0, 1.0 (which the phase ramp can give), the
// middle, a denormal, the last interval and entries.
inline std::vector<float> CyclePhases(std::mt19937& random, int count) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<float> phases(static_cast<std::size_t>(count));
  for (float& p : phases) p = unit(random);
  const float edges[] = {0.0f, 1.0f, 0.5f, 1e-40f, 8191.5f / 8192.0f, 0.25f, 0.75f, 1.0f / 8192.0f};
  for (int j = 0; j < 8 && j < count; ++j) phases[static_cast<std::size_t>((j * 37) % count)] = edges[j];
  return phases;
}

inline std::vector<float> Parameters(std::mt19937& random, int count, int shift, int round) {
  if (shift != 0) {
    const float constant[] = {0.0f, 0.3f, 0.5f, 1.0f, 0.77f};
    return std::vector<float>(1, constant[round % 5]);
  }
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<float> parameters(static_cast<std::size_t>(std::max(count, 1)));
  for (float& k : parameters) k = unit(random);
  if (count > 3) parameters[1] = 0.0f, parameters[2] = 0.5f, parameters[3] = 1.0f;
  return parameters;
}

// The values offset floats into a buffer one longer: blocks that start unaligned read them from
// data() + offset.
inline std::vector<float> Offset(const std::vector<float>& values, int offset) {
  std::vector<float> moved(values.size() + 1);
  std::copy(values.begin(), values.end(), moved.begin() + offset);
  return moved;
}

inline bool IsDenormal(float x) { return x != 0.0f && std::fabs(x) < std::numeric_limits<float>::min(); }

// The phases a mode reads the table at, where its step is exact.
inline std::vector<float> PhasesRead(int mode, float p, float k) {
  switch (mode) {
    case 12:
      return {p + k};
    case 16:
      return {p < k ? p : std::max(1.0f - p, 0.0f)};
    case 24:
      return {p, p + k};
    default:
      return {p};
  }
}

// On the ramp table the linear read of both builds rounds once (entries differ by 2^-13), except
// in the last interval, where the next entry is 0 again: there the AVX2 read is fused.
inline bool ReadsLastInterval(float phase) {
  const double x = static_cast<double>(phase) * 8192.0;
  return x - 8192.0 * std::floor(x / 8192.0) >= 8191.0;
}

// One row of the value grid: the mode's output at one phase and parameter on a ramp table (so
// the output is the phase the mode reads) or on a sine table.
struct GridRow {
  int mode;
  float k;
  float p;
  double expected;
  double tolerance;  // 0: the bits of expected
  WaveTableFixture::Kind table = WaveTableFixture::Ramp;
  // The cubic read of the ramp is linear too, except near entry 0 from either side.
  bool cubicToo = true;
};

inline const GridRow Grid[] = {
    {1, 0.0f, 0.01f, 0.5, 2e-6},
    {1, 0.0f, 0.5f, 0.5 + 0.5 * (0.5 - 0.01f) / (1.0 - 0.01f), 2e-6},
    {1, 0.5f, 0.3f, 0.3, 1e-6},
    {2, 1.0f, 0.5f, 0.00390625, 1e-7},
    {2, 0.0f, 0.5f, 0.99609375, 1e-6},
    {2, 0.5f, 0.5f, 0.5, 1e-6},
    {3, 0.0f, 0.005f, 0.5, 1e-6},
    {3, 1.0f, 0.3f, 0.3, 1e-6},
    {3, 0.0f, 0.3f, 0.0, 0},
    {4, 1.0f, 0.5f, 0.0, 0},
    {5, 0.0f, 0.0f, 0.0, 1e-30},  // the window's 0.5 − 0.5·1: 0 of either sign under emulators
    {5, 0.0f, 1.0f, 0.0, 1e-30},
    {5, 0.0f, 0.125f, 0.0625, 1e-7},
    {5, 0.0f, 0.875f, 0.4375, 1e-7},
    {5, 1.0f, 0.5f, 0.0, 0},
    {6, 0.0f, 0.25f, 0.125, 0},
    {6, 0.0f, 0.75f, 0.375, 0},
    {6, 0.0f, 0.5f, 0.5, 0},
    {6, 0.0f, 1.0f, 0.0, 0},
    {7, 0.0f, 0.0f, 0.0, 0},
    {7, 0.0f, 0.125f, 0.125 * M_SQRT1_2, 1e-7},
    {8, 1.0f, 0.5f, 0.25, 1e-6},
    {8, 0.0f, 0.3f, 0.3, 1e-7},
    {9, 1.0f, 0.5f, 0.25, 1e-6},
    {10, 1.0f, 0.5f, 0.25, 1e-6},
    {11, 0.2f, 0.5f, 0.5, 0},
    {11, 0.9f, 0.5f, 0.5, 0},
    {11, 0.5f, 0.3f, 0.3, 1e-6},
    {11, 1.0f, 0.25f, 0.5 * std::pow(0.5, std::exp(4.0)), 1e-20, WaveTableFixture::Ramp, false},
    {12, 0.75f, 0.5f, 0.25, 0},
    {13, 0.5f, 0.25f, 0.5, 1e-6},
    {13, 0.5f, 0.75f, 0.5, 1e-6},
    {13, 0.5f, 0.5f, 0.0, 1e-6, WaveTableFixture::Ramp, false},
    {14, 0.5f, 0.25f, 0.5, 1e-6},
    {14, 0.5f, 0.5f, 0.0, 0},
    {14, 0.5f, 0.0f, 0.0, 1e-3, WaveTableFixture::Ramp, false},
    {15, 1.0f, 0.25f, 0.00390625, 1e-7},
    {15, 0.0f, 0.25f, 0.99609375, 1e-6},
    {15, 0.3f, 0.5f, 0.0, 0},
    {16, 0.0f, 0.3f, 0.7, 1e-7},
    {16, 1.0f, 0.3f, 0.3, 1e-7},
    {16, 0.4f, 0.4f, 0.6, 1e-7},
    {17, 0.5f, 0.25f, 0.5, 1e-7},
    {18, 0.4f, 0.4f, 0.4, 1e-7},
    {18, 0.4f, 0.6f, -0.6, 1e-7},
    {18, 0.0f, 1.0f, -0.0, 0},
    {19, 0.75f, 0.25f, 0.25, 1e-7},
    {19, 0.75f, 0.5f, 1.0, 1e-7},
    {19, 0.75f, 0.75f, 0.75, 1e-7},
    {19, 0.75f, 0.25f, 0.5, 0, WaveTableFixture::Sine},
    {20, 1.0f, 0.3f, 1.0, 0},
    {21, 1.0f, 0.3f, 0.0, 0},
    {21, 1.0f, 0.25f, 1.0, 0, WaveTableFixture::Sine},
    {22, 0.5f, 0.3f, 0.3, 2e-7},
    {22, 1.0f, 0.75f, -1.0, 2e-7, WaveTableFixture::Sine},
    {22, 0.7f, 0.0f, 0.0, 0},
    {23, 0.0f, 0.3f, 0.0, 0},
    {23, 0.0f, 0.7f, 0.5, 1e-7},
    {23, 0.5f, 0.5f, 13.0 / 27.0, 1e-7},
    {23, 0.25f, 0.99f, 8.0 / 8.25, 1e-7},
    {24, 0.0f, 0.3f, 0.3 * 0.3, 1e-7},
    {24, 0.5f, 0.25f, 0.25 * 0.75, 1e-7},
    {25, 0.0f, 0.3f, 0.3, 1e-7},
    {25, 1.0f, 0.3f, 0.3 * 0.7, 1e-7},
    {26, 0.0f, 0.3f, 0.3, 1e-7},
    {26, 1.0f, 0.3f, 0.65, 1e-7},
    {27, 1.0f, 0.3f, 0.825, 1e-7},
    {28, 1.0f, 0.5f, 0.75, 2e-6},
    {28, 0.0f, 0.5f, 0.75, 1e-7},
    {29, 1.0f, 0.2f, 0.5, 2e-6, WaveTableFixture::Ramp, false},
};

// Floats between pages that cannot be read: placed against the end of their pages or against
// their start, so a read of anything before the first or after the last faults. Gathers included,
// which the address sanitizer does not see.
class GuardedFloats {
 public:
  explicit GuardedFloats(std::size_t capacity) : page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    pages = (capacity * sizeof(float) + page - 1) / page;
    base = static_cast<char*>(mmap(nullptr, (pages + 2) * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(base, MAP_FAILED);
    EXPECT_EQ(mprotect(base + page, pages * page, PROT_READ | PROT_WRITE), 0);
  }
  ~GuardedFloats() { munmap(base, (pages + 2) * page); }
  GuardedFloats(const GuardedFloats&) = delete;
  GuardedFloats& operator=(const GuardedFloats&) = delete;

  // A copy of count floats (at most the capacity) at the end or the start of the pages.
  float* Place(const float* data, std::size_t count, bool atEnd) {
    const std::size_t bytes = count * sizeof(float);
    char* at = atEnd ? base + (pages + 1) * page - bytes : base + page;
    if (bytes > 0) std::memcpy(at, data, bytes);
    return reinterpret_cast<float*>(at);
  }

 private:
  std::size_t page;
  std::size_t pages = 0;
  char* base;
};

// Every mode, read, shift and count of one build over phases and parameters far outside their
// ranges, with the table (entries −1 … 8193), the phases and the parameters each against
// unreadable pages at their end and then at their start: nothing is read outside them and nothing
// written outside the output.
inline void ExpectNoReadOutsideTheInputs(const WaveBodies& bodies, const std::vector<int>& counts) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  constexpr std::size_t TableFloats = WaveTableFixture::Length + 3;
  const int largest = *std::max_element(counts.begin(), counts.end());
  GuardedFloats guardedTable(TableFloats), guardedPhases(static_cast<std::size_t>(largest)),
      guardedParameters(static_cast<std::size_t>(largest));
  const float phasesOutside[] = {-0.25f, -1e-30f, -3.7f, 262144.0f, 262144.5f, 1e30f, -1e30f, Nan, Infinity,
                                 -Infinity, 1e-40f, 1.0f, 0.99999994f, 8191.99f / 8192.0f, 4.0e9f, -4.0e9f};
  const float parametersOutside[] = {Nan, -5.0f, 7.0f, 1e30f, -1e30f, Infinity, -Infinity, -0.0667f, 1.5f};
  for (bool atEnd : {true, false}) {
    const float* entry0 = guardedTable.Place(table.storage.data(), TableFloats, atEnd) + 1;
    const float* const* holder = &entry0;
    for (int mode = 0; mode < TransformModeCount; ++mode) {
      for (bool cubic : {false, true}) {
        for (int shift : {0, 30}) {
          for (int count : counts) {
            std::vector<float> phases(static_cast<std::size_t>(count));
            std::vector<float> parameters(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
              phases[static_cast<std::size_t>(i)] = phasesOutside[(i * 7 + mode) % std::size(phasesOutside)];
              parameters[static_cast<std::size_t>(i)] =
                  parametersOutside[(i * 5 + count + mode) % std::size(parametersOutside)];
            }
            const float* x = guardedPhases.Place(phases.data(), phases.size(), atEnd);
            const float* k = guardedParameters.Place(parameters.data(), parameters.size(), atEnd);
            Output out(count, 0);
            bodies.Run(holder, mode, out.data(), x, k, shift, count, cubic);
            ASSERT_TRUE(out.CanariesIntact()) << "mode " << mode << " count " << count;
          }
        }
      }
    }
    const double starts[] = {-1e30, 1e30, Nan, Infinity, 4294967296.5, -0.3};
    for (double start : starts) {
      for (int count : {1, 7, 8, 9, 13, 15, 16, 17, 31, 300}) {
        Output out(count, 1);
        bodies.readLinear(holder, out.data(), start, -start, count);
        bodies.readCubic(holder, out.data(), start, 1e300, count);
        ASSERT_TRUE(out.CanariesIntact());
      }
    }
  }
}

// The modes whose AVX-512 sixteen lanes may differ from the AVX2 lanes in the last bits: quotients
// from the 14-bit reciprocal estimate (1, 3, 13, 14, 23) and the sixteen-lane logarithm with the
// exponential reduced through its own argument (2, 11, 15, 22).
inline bool Avx512MayDifferFromAvx2(int mode) {
  switch (mode) {
    case 1: case 2: case 3: case 11: case 13: case 14: case 15: case 22: case 23:
      return true;
    default:
      return false;
  }
}

// Modes first … last (0 the lookups) of one build against the double reference and the SSE2 body
// and, where avx2 is given, the AVX2 body (its bits, or the reference's distance where the lanes
// round otherwise): both shifts, both reads, every count, aligned and unaligned blocks, canaries
// around the output. The logarithm of the vector lanes takes a denormal for 0 whatever the
// floating-point mode, as the audio thread's mode makes every build do: mode 11 (whose exponent
// can be below 1) reads as at phase 0 there, where the runtime's power of a kept denormal does not.
inline void ExpectModesFollowTheReferenceAndTheLowerBuilds(const WaveBodies& tested, const WaveBodies* avx2, int first,
                                                           int last, const std::vector<int>& counts) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  const WaveBodies sse2 = BodiesOf(KernelBuild::Sse2);
  std::mt19937 random(147);
  int round = 0;
  for (int mode = first; mode <= last; ++mode) {
    for (bool cubic : {false, true}) {
      ASSERT_NE(tested.KernelOf(mode, cubic), sse2.KernelOf(mode, cubic)) << "mode " << mode << " has no own body";
      if (avx2) {
        ASSERT_NE(tested.KernelOf(mode, cubic), avx2->KernelOf(mode, cubic)) << "mode " << mode << " has no own body";
      }
      for (int shift : {0, 30}) {
        for (int count : counts) {
          const int offset = (count + mode) % 2;
          const std::vector<float> phases = CyclePhases(random, count);
          const std::vector<float> parameters = Parameters(random, count, shift, ++round);
          // The inputs moved by the same offset as the output.
          const std::vector<float> x = Offset(phases, offset), k = Offset(parameters, offset);
          Output out(count, offset), lower(count, offset), sse(count, offset);
          tested.Run(table.Holder(), mode, out.data(), x.data() + offset, k.data() + offset, shift, count, cubic);
          if (avx2) {
            avx2->Run(table.Holder(), mode, lower.data(), x.data() + offset, k.data() + offset, shift, count, cubic);
          }
          sse2.Run(table.Holder(), mode, sse.data(), x.data() + offset, k.data() + offset, shift, count, cubic);
          std::vector<mode_reference::Sample> expected(static_cast<std::size_t>(count));
          mode_reference::ReferenceBlockOf(mode)(table, expected.data(), phases.data(), parameters.data(), shift,
                                                 count, cubic);
          SCOPED_TRACE(testing::Message() << "mode " << mode << (cubic ? " cubic" : " linear") << " shift " << shift
                                          << " count " << count << " offset " << offset);
          ASSERT_TRUE(out.CanariesIntact());
          const double tolerance = ReferenceTolerance[mode];
          for (int i = 0; i < count; ++i) {
            const float k = parameters[static_cast<std::size_t>(shift ? 0 : i)];
            const auto where = [&] {
              return testing::Message() << "sample " << i << " phase " << phases[i] << " parameter " << k << ": "
                                        << out[i];
            };
            if (avx2 && !Avx512MayDifferFromAvx2(mode)) {
              ASSERT_TRUE(SameBits(out[i], lower[i])) << where() << " against AVX2 " << lower[i];
            } else if (avx2) {
              ASSERT_LE(std::fabs(out[i] - lower[i]), tolerance) << where() << " against AVX2 " << lower[i];
            }
            if (expected[static_cast<std::size_t>(i)].nearStep) continue;
            double value = expected[static_cast<std::size_t>(i)].value;
            const bool lanesTakeZero = mode == 11 && IsDenormal(phases[i]) && i < count - count % 4;
            if (lanesTakeZero) {
              const float zero = 0.0f;
              mode_reference::Sample atZero;
              mode_reference::ReferenceBlockOf(mode)(table, &atZero, &zero, &k, 30, 1, cubic);
              value = atZero.value;
            }
            ASSERT_LE(std::fabs(out[i] - value), tolerance) << where() << " against " << value;
            if (lanesTakeZero) continue;
            ASSERT_LE(std::fabs(out[i] - sse[i]), tolerance) << where() << " against SSE2 " << sse[i];
          }
        }
      }
    }
  }
}

// A parameter for every 2^shift samples, modes first … last: the groups of sixteen and eight
// gather the parameters through shifted indexes where a group spans several, and a shift of 32 or
// more is taken modulo 32 as in the other builds; the AVX2 bodies' bits (or the reference's
// distance where the lanes round otherwise).
inline void ExpectEveryShiftGivesTheAvx2Parameters(const WaveBodies& avx512, int first, int last) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  const WaveBodies avx2 = BodiesOf(KernelBuild::Avx2);
  std::mt19937 random(33);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int mode = first; mode <= last; ++mode) {
    for (int shift : {1, 3, 4, 5, 33}) {
      for (int count : {16, 31, 47, 64, 100, 257, 600}) {
        const std::vector<float> phases = CyclePhases(random, count);
        std::vector<float> parameters(static_cast<std::size_t>((count >> (shift & 31)) + 1));
        for (float& k : parameters) k = unit(random);
        Output wide(count, 0), eight(count, 0);
        avx512.Run(table.Holder(), mode, wide.data(), phases.data(), parameters.data(), shift, count, false);
        avx2.Run(table.Holder(), mode, eight.data(), phases.data(), parameters.data(), shift, count, false);
        ASSERT_TRUE(wide.CanariesIntact());
        for (int i = 0; i < count; ++i) {
          const auto where = [&] {
            return testing::Message() << "mode " << mode << " shift " << shift << " count " << count << " sample "
                                      << i << ": " << wide[i] << " against AVX2 " << eight[i];
          };
          if (Avx512MayDifferFromAvx2(mode)) {
            ASSERT_LE(std::fabs(wide[i] - eight[i]), ReferenceTolerance[mode]) << where();
          } else {
            ASSERT_TRUE(SameBits(wide[i], eight[i])) << where();
          }
        }
      }
    }
  }
}

// The value grid through one build's bodies for the modes first … last, both reads, both shifts.
inline void ExpectGridValues(const WaveBodies& bodies, const char* build, int first, int last) {
  const WaveTableFixture ramp(WaveTableFixture::Ramp);
  const WaveTableFixture sine(WaveTableFixture::Sine);
  for (const GridRow& row : Grid) {
    if (row.mode < first || row.mode > last) continue;
    const WaveTableFixture& table = row.table == WaveTableFixture::Sine ? sine : ramp;
    for (bool cubic : {false, true}) {
      if (cubic && !row.cubicToo) continue;
      for (int shift : {0, 30}) {
        for (int count : {1, 3, 4, 13, 15, 16, 17, 31, 1000}) {
          const std::vector<float> phases(static_cast<std::size_t>(count), row.p);
          const std::vector<float> parameters(static_cast<std::size_t>(count), row.k);
          Output out(count, 0);
          bodies.Run(table.Holder(), row.mode, out.data(), phases.data(), parameters.data(), shift, count, cubic);
          const auto where = [&](int i) {
            return testing::Message() << "mode " << row.mode << " k " << row.k << " p " << row.p << " " << build
                                      << (cubic ? " cubic" : "") << " shift " << shift << " count " << count
                                      << " sample " << i;
          };
          for (int i = 0; i < count; ++i) {
            if (row.tolerance == 0) {
              ASSERT_TRUE(SameBits(out[i], static_cast<float>(row.expected))) << where(i) << ": " << out[i];
            } else {
              ASSERT_NEAR(out[i], row.expected, cubic ? std::max(row.tolerance, 3e-7) : row.tolerance) << where(i);
            }
          }
        }
      }
    }
  }
}

// A block rendered in one call equals the block rendered chunk by chunk: sample 256 on takes
// its parameter from 256 on, and every chunk its parameter at shift 30.
inline void ExpectChunksContinueTheBlock(const WaveBodies& bodies, std::initializer_list<int> modes) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  std::mt19937 random(256);
  for (int mode : modes) {
    for (bool cubic : {false, true}) {
      for (int shift : {0, 30}) {
        for (int count : {255, 256, 257, 300, 512, 513, 600}) {
          const std::vector<float> phases = CyclePhases(random, count);
          const std::vector<float> parameters = Parameters(random, count, shift, count);
          std::vector<float> whole(static_cast<std::size_t>(count)), pieces(static_cast<std::size_t>(count));
          bodies.Run(table.Holder(), mode, whole.data(), phases.data(), parameters.data(), shift, count, cubic);
          for (int start = 0; start < count; start += 256) {
            const float* k = parameters.data() + (shift == 0 ? start : 0);
            bodies.Run(table.Holder(), mode, pieces.data() + start, phases.data() + start, k, shift,
                       std::min(256, count - start), cubic);
          }
          for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(SameBits(whole[static_cast<std::size_t>(i)], pieces[static_cast<std::size_t>(i)]))
                << "mode " << mode << " shift " << shift << " count " << count << " sample " << i;
          }
        }
      }
    }
  }
}

// The samples left after the vector groups (the last count mod 4) take the runtime's functions in
// single precision (cos in double for the windows): there the kernel gives the scalar formula's
// bits; elsewhere the inline series stay within their error of it. Modes 2, 6, 7, 11 and 15.
inline void ExpectPhaseModeTailsTakeTheRuntimesFunctions(const WaveBodies& bodies, std::initializer_list<int> counts) {
  // The phase read and the factor after the read, from the phase and the parameter.
  struct TailRow {
    int mode;
    std::function<float(float, float)> phase;
    std::function<float(float, float)> factor;
    double laneTolerance;
  };
  const auto same = [](float p, float) { return p; };
  const auto one = [](float, float) { return 1.0f; };
  const auto multiplied = [](float p, float k) { return std::fmaf(p, 15.0f * k, p); };
  const auto hann = [](float p, float) {
    return static_cast<float>(std::fma(-0.5, std::cos(static_cast<double>(p) * 6.283185307179586), 0.5));
  };
  const auto bend = [](float x, float k) {
    if (k < 0.5f) return std::max(1.0f - std::pow(1.0f - x, std::exp2(3.0f - 6.0f * k)), 0.0f);
    return std::pow(x, std::exp2(6.0f * k + -3.0f));
  };
  const TailRow rows[] = {
      {2, bend, one, 1e-5},
      {6, multiplied, hann, 2e-6},
      {7, same,
       [](float p, float k) {
         const float a = 6.2831855f * p;
         return std::sin(std::fmaf(a, 15.0f * k, a));
       },
       2e-5},
      {11,
       [](float x, float k) {
         const float e = std::exp(std::fmaf(k, 8.0f, -4.0f));
         if (x <= 0.5f) return 0.5f * std::pow(x + x, e);
         return std::min(std::fmaf(std::pow(2.0f - (x + x), e), -0.5f, 1.0f), 1.0f);
       },
       one, 1e-5},
      {15, [&](float p, float k) { return std::min(bend(std::fabs(std::fmaf(p, 2.0f, -1.0f)), k), 1.0f); }, one,
       1e-5},
  };
  const WaveTableFixture table(WaveTableFixture::Periodic);
  std::mt19937 random(4);
  for (const TailRow& row : rows) {
    for (int shift : {0, 30}) {
      for (int count : counts) {
        const std::vector<float> phases = CyclePhases(random, count);
        const std::vector<float> parameters = Parameters(random, count, shift, count);
        std::vector<float> out(static_cast<std::size_t>(count));
        bodies.Run(table.Holder(), row.mode, out.data(), phases.data(), parameters.data(), shift, count, false);
        for (int i = 0; i < count; ++i) {
          const float k = parameters[static_cast<std::size_t>(shift ? 0 : i)];
          const bool tail = i >= count - count % 4;
          // The lanes' logarithm takes a denormal for 0 (see ExpectModesFollowTheReferenceAndTheLowerBuilds).
          const float p = !tail && row.mode == 11 && IsDenormal(phases[i]) ? 0.0f : phases[i];
          // The read alone is the lookup's single-sample path.
          float q = row.phase(p, k), read;
          bodies.lookupLinear(table.Holder(), &read, &q, 1);
          const float expected = row.mode == 6 ? row.factor(phases[i], k) * read : read * row.factor(phases[i], k);
          SCOPED_TRACE(testing::Message() << "mode " << row.mode << " shift " << shift << " count " << count
                                          << " sample " << i << " phase " << phases[i] << " k " << k);
          if (tail) {
            ASSERT_TRUE(SameBits(out[i], expected)) << out[i] << " against " << expected;
          } else {
            ASSERT_NEAR(out[i], expected, row.laneTolerance);
          }
        }
      }
    }
  }
}

}  // namespace wave_mode_rows
