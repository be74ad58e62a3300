// The AVX-512 bodies of the envelope curves, the double-precision utilities and the cubic
// resampler against the SSE2 bodies, the AVX2 bodies and the scalar references: every count up to
// 67 and around 256 and 1024, both alignments, in place, special values and canaries; fills
// against maps; two-piece curves rendered in two calls; inputs and outputs that end at a page
// that cannot be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "dsp/kernels/KernelReferences.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx2Support.h"
#include "tests/dsp/kernels/Avx512Support.h"
#include "tests/dsp/kernels/BlockComparison.h"
#include "tests/dsp/kernels/CurveFixtures.h"
#include "tests/dsp/kernels/CurveRows.h"

namespace simd_builds_avx512_curves_test {

namespace {

using S = KernelSlot;
using curve_fixtures::CubicReference;
using curve_fixtures::CurveInputs;
using curve_fixtures::CurveRecords;
using B = KernelBuild;
using namespace curve_rows;

// Kernels run under the audio thread's floating-point mode unless a test says otherwise.
class Avx512Curves : public testing::Test {
 protected:
  platform::DenormalGuard flushed;
};

bool HaveAvx2() { return MissingForAvx2().empty(); }


// One row over every count, both alignments and (maps) in place: canaries stay, the AVX-512
// samples are the AVX2 body's bits where it takes the same operations, and lie within the row's
// tolerance of the reference and of the SSE2 map.
template <typename L>
void CompareCurveRow(const CurveRow<L>& row) {
  const bool avx2 = HaveAvx2();
  double worst = 0.0;
  std::vector<float> inputs;
  const auto positions = [](int count) { return std::pair(0.0137 + 0.001 * count, 1.0 / (count + 3.7)); };
  CompareWays<L, 4>(
      std::string(row.name) + (sizeof(L) == 4 ? " float" : " double"), row.ramp,
      [&](int count) {
        inputs = CurveInputs(count, 41 + count, row.wide);
        return inputs;
      },
      [&](int way, L* out, const L* in, const Layout& layout) {
        if (way == Avx2 && !avx2) return;
        const auto [start, step] = positions(layout.count);
        row.run(static_cast<Way>(way), out, in, start, step, layout.count);
      },
      [&](const Layout& layout, int i, const L* const (&outputs)[4]) {
        const L value = outputs[Avx512][i];
        if (avx2 && row.sameAsAvx2) {
          ASSERT_TRUE(SameFloat(value, outputs[Avx2][i]))
              << "element " << i << ": " << value << " against the AVX2 body's " << outputs[Avx2][i];
        }
        // The SSE2 ramps move their positions on lane by lane; only its maps are compared.
        for (Way against : {Reference, Sse2}) {
          if (against == Sse2 && row.ramp) continue;
          const double expected = outputs[against][i];
          if (!std::isfinite(expected) || !std::isfinite(value)) {
            ASSERT_EQ(std::isfinite(expected), std::isfinite(value))
                << "element " << i << " of " << inputs[i] << ": " << value << " against " << WayNames[against] << " "
                << expected;
            continue;
          }
          const double error = std::fabs(value - expected) / (1.0 + std::fabs(expected));
          if (against == Reference) worst = std::max(worst, error);
          ASSERT_LE(error, row.tolerance) << "element " << i << " of "
                                          << (row.ramp ? positions(layout.count).first : inputs[i]) << ": " << value
                                          << " against " << WayNames[against] << " " << expected;
        }
      });
  std::printf("%s (%s): largest error %.3g of 1 + |value|\n", row.name, sizeof(L) == 4 ? "float" : "double", worst);
}

void CompareEveryCurveRow() {
  const TableAtTheProcessorsLevel table;
  const CurveRecords records;
  for (const CurveRow<float>& row : CurveRows<float>(records)) CompareCurveRow(row);
  for (const CurveRow<double>& row : CurveRows<double>(records)) CompareCurveRow(row);
}

TEST_F(Avx512Curves, CurveKernelsFollowTheOtherBuildsAndTheReferences) {
  SKIP_WITHOUT_AVX512();
  CompareEveryCurveRow();
}

// The envelope display runs the same kernels on the GUI thread, where denormals are kept.
TEST(Avx512CurvesDefaultMode, CurveKernelsFollowTheOtherBuildsAndTheReferences) {
  SKIP_WITHOUT_AVX512();
  CompareEveryCurveRow();
}

// The values the segment shapes are made for, each once inside a full group and once in the
// tail: the probe stands at element 3 of a 19-element map and at element 18 (the last, alone
// in its group of two for the powers and sines).
TEST_F(Avx512Curves, ShapesGiveTheirDefiningValuesInGroupsAndTails) {
  SKIP_WITHOUT_AVX512();
  struct Probe {
    const char* name;
    std::function<void(double* output, const double* input, int count)> map;
    double input, expected;
  };
  static const QuadraticCurve quadratic{1, 2, 3};
  static const CubicCurve cubic{1, 0, 0, -1};
  static const QuarticCurve quartic{-1, 1, 0, 0, 0, 0};
  static RootQuadraticCurve root{};
  root.a = 0, root.b = 1, root.c = 0, root.u0 = 0, root.innerOffset = 0, root.innerScale = 1, root.outerScale = 1;
  static const StairsCurve stairs{0, 0, 4, 0.25};
  static const PulseCurve pulse{0, {10, 20}, 2};
  static const SawtoothCurve saw{0, 0, 1, 1};
  static const TriangleCurve triangle{0, 0, 1, 1};
  static const TwoPieceQuarticCurve split{{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 2}, 0.5};
  static const PowerCurve power{0, 1, 0, 1, 1, 1};
  static const TwoPiecePowerCurve powers{{0, 1, 0, 1, 1, 1}, {0, 1, 5, 1, 1, 1}, 0.5};
  static const SineCurve sine{0, 0, 1, M_PI};
  const auto maps = [](auto slot, const auto* record) {
    return [record](double* o, const double* x, int n) { Avx512Body<decltype(slot)::value>()(record, o, x, n); };
  };
  using Quadratic = std::integral_constant<S, S::QuadraticMapDouble>;
  using Cubic = std::integral_constant<S, S::CubicMapDouble>;
  using Quartic = std::integral_constant<S, S::QuarticMapDouble>;
  using Root = std::integral_constant<S, S::RootQuadraticMapDouble>;
  using Stairs = std::integral_constant<S, S::StairsMapDouble>;
  using Pulse = std::integral_constant<S, S::PulseMapDouble>;
  using Saw = std::integral_constant<S, S::SawtoothMapDouble>;
  using Triangle = std::integral_constant<S, S::TriangleMapDouble>;
  using Split = std::integral_constant<S, S::TwoPieceQuarticMapDouble>;
  using Power = std::integral_constant<S, S::PowerMapDouble>;
  using Powers = std::integral_constant<S, S::TwoPiecePowerMapDouble>;
  using Sine = std::integral_constant<S, S::SineMapDouble>;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Probe probes[] = {
      {"quadratic", maps(Quadratic{}, &quadratic), 2, 11},
      {"cubic", maps(Cubic{}, &cubic), 2, 7},
      {"quartic", maps(Quartic{}, &quartic), 3, 16},
      {"root quadratic", maps(Root{}, &root), 4, 2},
      {"root quadratic below its root", maps(Root{}, &root), -3, 0},
      {"root quadratic of NaN", maps(Root{}, &root), nan, 0},
      {"stairs", maps(Stairs{}, &stairs), 0, 0},
      {"stairs", maps(Stairs{}, &stairs), 0.24, 0},
      {"stairs", maps(Stairs{}, &stairs), 0.25, 0.25},
      {"stairs", maps(Stairs{}, &stairs), 0.99, 0.75},
      {"stairs", maps(Stairs{}, &stairs), -0.1, 0},
      {"pulses", maps(Pulse{}, &pulse), 0.1, 10},
      {"pulses", maps(Pulse{}, &pulse), 0.6, 20},
      {"pulses", maps(Pulse{}, &pulse), 1.1, 10},
      {"pulses", maps(Pulse{}, &pulse), -0.3, 10},
      {"pulses", maps(Pulse{}, &pulse), -0.6, 20},
      {"pulses of NaN", maps(Pulse{}, &pulse), nan, 10},
      {"pulses out of range", maps(Pulse{}, &pulse), 3e9, 10},
      {"saw", maps(Saw{}, &saw), 2.25, 0.25},
      {"saw", maps(Saw{}, &saw), -0.25, 0.75},
      {"triangles", maps(Triangle{}, &triangle), 0, 0},
      {"triangles", maps(Triangle{}, &triangle), 0.25, 0.5},
      {"triangles", maps(Triangle{}, &triangle), 0.5, 1},
      {"triangles", maps(Triangle{}, &triangle), 0.75, 0.5},
      {"split below", maps(Split{}, &split), 0.4999, 1},
      {"split at the split", maps(Split{}, &split), 0.5, 2},
      {"power at the start", maps(Power{}, &power), 0, 0},
      {"power", maps(Power{}, &power), 0.25, 0.25},
      {"power at the end", maps(Power{}, &power), 1, 1},
      {"power past the end", maps(Power{}, &power), 2, 1},
      {"power of NaN", maps(Power{}, &power), nan, 1},
      {"two powers at the split", maps(Powers{}, &powers), 0.5, 5.5},
      {"sine at the start", maps(Sine{}, &sine), 0, -1},
      {"sine", maps(Sine{}, &sine), 0.5, 0},
      {"sine at the end", maps(Sine{}, &sine), 1, 1},
  };
  for (const Probe& probe : probes) {
    for (int at : {3, 18}) {
      std::vector<double> x(19, 0.0), y(19, Canary);
      x[at] = probe.input;
      probe.map(y.data(), x.data(), 19);
      EXPECT_NEAR(y[at], probe.expected, 1e-12) << probe.name << " of " << probe.input << " at element " << at;
    }
  }
  // A float map rounds only the result of the double evaluation; a NaN position in the float
  // root quadratic gives the value at u0.
  RootQuadraticCurve shifted = root;
  shifted.u0 = 0.3;
  std::vector<float> x(19, std::numeric_limits<float>::quiet_NaN()), y(19, Canary);
  Avx512Body<S::RootQuadraticMapFloat>()(&shifted, y.data(), x.data(), 19);
  for (float v : y) EXPECT_EQ(v, 0.3f);
}

// Where the approximations and the library part ways, a sample's value depends only on whether
// it lies in a complete group of four (two for double): a position before a power curve's start
// gives base + range in a group and the library's signed power alone; a phase past the octant
// range gives the centre in a group and the library's sine alone; the first four samples of five
// are those of four, the fifth the library's.
TEST_F(Avx512Curves, PowersAndSinesTakeTheLibraryOnlyPastTheirGroups) {
  SKIP_WITHOUT_AVX512();
  const PowerCurve power{0, 1, 0, 1, 1, 1};
  std::vector<float> x(8, 0.25f), y(8, Canary);
  x[0] = -0.5f;
  Avx512Body<S::PowerMapFloat>()(&power, y.data(), x.data(), 8);
  EXPECT_EQ(y[0], 1.0f);
  Avx512Body<S::PowerMapFloat>()(&power, y.data(), x.data(), 1);
  EXPECT_EQ(y[0], -0.5f);
  const SineCurve sine{0, 0.5, 1, 1};
  std::fill(x.begin(), x.end(), 2e9f);
  Avx512Body<S::SineMapFloat>()(&sine, y.data(), x.data(), 8);
  for (float v : y) EXPECT_EQ(v, 0.5f);
  Avx512Body<S::SineMapFloat>()(&sine, y.data(), x.data(), 1);
  EXPECT_EQ(y[0], std::fma(std::sin(std::fma(2e9f, 1.0f, -1.5707964f)), 1.0f, 0.5f));
  std::vector<double> xd(2, 2e9), yd(2, Canary);
  const SineCurve sineDouble{0, 0.5, 1, 1};
  Avx512Body<S::SineMapDouble>()(&sineDouble, yd.data(), xd.data(), 2);
  EXPECT_EQ(yd[0], 0.5);
  Avx512Body<S::SineMapDouble>()(&sineDouble, yd.data(), xd.data(), 1);
  EXPECT_EQ(yd[0], std::fma(std::sin(std::fma(2e9, 1.0, -1.5707963267948966)), 1.0, 0.5));
  const CurveRecords k;
  const float positions[5] = {0.1f, 0.35f, 0.6f, 0.85f, 0.95f};
  float four[5] = {Canary, Canary, Canary, Canary, Canary}, five[5];
  Avx512Body<S::PowerMapFloat>()(&k.power, four, positions, 4);
  Avx512Body<S::PowerMapFloat>()(&k.power, five, positions, 5);
  EXPECT_EQ(four[4], Canary);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(four[i], five[i]) << "element " << i;
  float library;
  reference::PowerMapFloat(&k.power, &library, positions + 4, 1);
  EXPECT_NEAR(five[4], library, 1.2e-7);
  Avx512Body<S::SineMapFloat>()(&k.sine, four, positions, 4);
  Avx512Body<S::SineMapFloat>()(&k.sine, five, positions, 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(four[i], five[i]) << "element " << i;
  // The reference rounds the phase before adding −π/2, the kernel fuses it: a rounding of a phase
  // near 4, times the slope of the sine and the amplitude.
  reference::SineMapFloat(&k.sine, &library, positions + 4, 1);
  EXPECT_NEAR(five[4], library, 3e-7);
}

// Fill against map, per shape and precision: a fill equals its map at the positions start + i·step
// rounded once (through the table's ramp for the stairs), and a step of 0 (or, for the stairs, one
// too small to move) writes the value at start everywhere.
template <typename L>
struct FillMapRow {
  const char* name;
  std::function<void(L* output, double start, double step, int count)> fill;
  std::function<void(L* output, const L* input, int count)> map;
  bool inDouble;        // a float fill keeps its positions in double
  bool throughTable;    // positions from the table's ramp; a step below 1e-10 does not move
  bool approximated;    // the library serves the last samples: a still fill agrees within rounding
  std::function<void(double* output, const double* input, int count)> doubleMap;  // for inDouble
};

template <typename L>
std::vector<FillMapRow<L>> FillMapRows(const CurveRecords& k) {
  constexpr bool single = std::is_same_v<L, float>;
  std::vector<FillMapRow<L>> rows;
#define FILL_MAP_ROW(Shape, record, inDouble, throughTable, approximated)                                                         \
  rows.push_back({#Shape,                                                                                         \
                  [&k](L* o, double start, double step, int n) {                                                  \
                    Avx512Body<single ? S::Shape##RampFloat : S::Shape##RampDouble>()(&k.record, o, start, step, n); \
                  },                                                                                              \
                  [&k](L* o, const L* x, int n) {                                                                 \
                    Avx512Body<single ? S::Shape##MapFloat : S::Shape##MapDouble>()(&k.record, o, x, n);          \
                  },                                                                                              \
                  inDouble, throughTable, approximated,                                                           \
                  [&k](double* o, const double* x, int n) { Avx512Body<S::Shape##MapDouble>()(&k.record, o, x, n); }});
  FILL_MAP_ROW(Quadratic, quadratic, false, false, false)
  FILL_MAP_ROW(RootQuadratic, root, true, false, false)
  FILL_MAP_ROW(Cubic, cubic, true, false, false)
  FILL_MAP_ROW(Quartic, quartic, true, false, false)
  FILL_MAP_ROW(Stairs, stairs, false, true, false)
  FILL_MAP_ROW(Pulse, pulse, false, false, false)
  FILL_MAP_ROW(Sawtooth, sawtooth, false, false, false)
  FILL_MAP_ROW(Triangle, triangle, false, false, false)
  FILL_MAP_ROW(Power, power, false, true, true)
  FILL_MAP_ROW(Sine, sine, false, true, true)
#undef FILL_MAP_ROW
  return rows;
}

template <typename L>
void CompareFillsWithMaps() {
  constexpr bool single = std::is_same_v<L, float>;
  const CurveRecords records;
  for (const FillMapRow<L>& row : FillMapRows<L>(records)) {
    for (int count : {1, 7, 15, 16, 17, 40, 257, 1025}) {
      for (double step : {1.0 / 300.7, -0.0021, 0.0, 1e-11, 5e-11, 3e9, -1e36}) {
        const bool still = step == 0.0 || (row.throughTable && std::fabs(step) < 1e-10);
        if (!still && std::fabs(step) < 1e-10) continue;  // a ramp of tiny steps is a ramp
        SCOPED_TRACE(testing::Message() << row.name << (single ? " float" : " double") << ", count " << count
                                        << ", step " << step);
        const double start = 0.071;
        std::vector<L> filled(static_cast<std::size_t>(count), Canary), mapped(filled);
        row.fill(filled.data(), start, step, count);
        std::vector<double> x(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) x[i] = still ? start : std::fma(step, i, start);
        if (row.throughTable && !still) {
          std::vector<L> positions(x.size());
          if constexpr (single) {
            SimdKernelTable::Get<S::RampFillFloat>()(positions.data(), count, start, step);
          } else {
            SimdKernelTable::Get<S::RampFillDouble>()(positions.data(), count, start, step);
          }
          row.map(mapped.data(), positions.data(), count);
        } else if (single && row.inDouble) {
          row.doubleMap(x.data(), x.data(), count);
          std::copy(x.begin(), x.end(), mapped.begin());
        } else {
          std::vector<L> positions(x.begin(), x.end());
          row.map(mapped.data(), positions.data(), count);
        }
        for (int i = 0; i < count; ++i) ASSERT_TRUE(SameFloat(filled[i], mapped[i])) << "element " << i;
        if (still) {
          for (int i = 1; i < count; ++i) {
            if (row.approximated) {
              ASSERT_NEAR(filled[i], filled[0], (single ? 4e-7 : 1e-15) * (1.0 + std::fabs(filled[0]))) << "element " << i;
            } else {
              ASSERT_TRUE(SameFloat(filled[i], filled[0])) << "element " << i;
            }
          }
        }
      }
    }
  }
}

TEST_F(Avx512Curves, FillsAreTheirMapsAtTheRampPositions) {
  SKIP_WITHOUT_AVX512();
  CompareFillsWithMaps<float>();
  CompareFillsWithMaps<double>();
}

// A two-piece curve whose segment renders a ramp in two calls (the first piece up to the split,
// the second from the sample after it) gives its two-piece map at the same positions, within the
// rounding of a second ramp start (and, for the powers, of the approximation against the
// library's power the two-piece map takes); a start at or past the split renders the second piece
// alone.
template <typename L, S FloatRamp, S DoubleRamp, S FloatMap, S DoubleMap, typename Curve>
void CompareSplitRamps(const Curve& curve, bool inDouble, double floatTolerance, double doubleTolerance) {
  constexpr bool single = std::is_same_v<L, float>;
  for (int count : {1, 5, 16, 17, 40, 300, 1025}) {
    for (double start : {0.013, 0.4499, 0.45, 0.54, 0.7}) {
      const double step = 0.37 / count;
      SCOPED_TRACE(testing::Message() << (single ? "float" : "double") << ", count " << count << ", start " << start);
      const int first =
          start < curve.split ? std::min(count, static_cast<int>((curve.split - start) / step) + 1) : 0;
      std::vector<L> rendered(static_cast<std::size_t>(count) + 1, Canary), mapped(rendered);
      constexpr S ramp = single ? FloatRamp : DoubleRamp;
      Avx512Body<ramp>()(&curve.first, rendered.data(), start, step, first);
      Avx512Body<ramp>()(&curve.second, rendered.data() + first, start + first * step, step, count - first);
      std::vector<double> x(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) x[i] = std::fma(step, i, start);
      if (single && inDouble) {
        // Those float kernels keep ramp positions in double: map those in double, then round.
        std::vector<double> y(x.size());
        Avx512Body<DoubleMap>()(&curve, y.data(), x.data(), count);
        std::copy(y.begin(), y.end(), mapped.begin());
      } else {
        const std::vector<L> positions(x.begin(), x.end());
        Avx512Body<single ? FloatMap : DoubleMap>()(&curve, mapped.data(), positions.data(), count);
      }
      EXPECT_EQ(rendered[count], static_cast<L>(Canary));
      for (int i = 0; i < count; ++i) {
        ASSERT_NEAR(rendered[i], mapped[i], (single ? floatTolerance : doubleTolerance) * (1.0 + std::fabs(mapped[i])))
            << "element " << i;
      }
    }
  }
}

template <typename L>
void CompareEverySplitRamp() {
  const CurveRecords k;
  CompareSplitRamps<L, S::QuarticRampFloat, S::QuarticRampDouble, S::TwoPieceQuarticMapFloat,
                    S::TwoPieceQuarticMapDouble>(k.twoQuartics, true, 2.4e-7, 1e-14);
  CompareSplitRamps<L, S::PowerRampFloat, S::PowerRampDouble, S::TwoPiecePowerMapFloat, S::TwoPiecePowerMapDouble>(
      k.twoPowers, false, 2e-6, 2e-14);
}

TEST_F(Avx512Curves, TwoPieceRampsInTwoCallsAreTheTwoPieceMap) {
  SKIP_WITHOUT_AVX512();
  CompareEverySplitRamp<float>();
  CompareEverySplitRamp<double>();
}

std::vector<double> NoiseWithSpecials(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(static_cast<std::size_t>(count));
  for (double& value : values) value = uniform(random);
  const double specials[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 0.0, -0.0, 1e-310, -1e-310, 1e30, -1e30};
  for (int k = 0; k < 9 && k < count; ++k) values[random() % count] = specials[k];
  return values;
}

// The double utilities and the linear ramp in double: the SSE2 body's bits where both round the
// same operations, within a rounding of 1 + |value| where a product is fused (88) or a value
// formed in one step (85, 93); the AVX2 body's bits wherever it takes the same operations.
TEST_F(Avx512Curves, DoubleUtilitiesFollowTheSse2AndAvx2Bodies) {
  SKIP_WITHOUT_AVX512();
  const bool avx2 = HaveAvx2();
  const LinearCurve line{0.3, -1.7};
  constexpr double start = 0.37, step = 1.0 / 1024.3;
  struct DoubleRow {
    const char* name;
    bool exact;      // the SSE2 body's bits
    bool sameAsAvx2;
    bool pairs;
    std::function<void(Way, double*, const double*, int)> run;
  };
  const DoubleRow rows[] = {
      {"ramp fill", false, true, false, [](Way w, double* o, const double*, int n) { BuildBody<S::RampFillDouble>(w)(o, n, start, step); }},
      {"clamp", true, true, false, [](Way w, double* o, const double* x, int n) { BuildBody<S::ClampDouble>(w)(o, x, n, -0.5, 0.75); }},
      {"offset scale", true, true, false, [](Way w, double* o, const double* x, int n) { BuildBody<S::OffsetScaleDouble>(w)(o, x, n, 0.2, -3.1); }},
      {"scale offset", false, true, false, [](Way w, double* o, const double* x, int n) { BuildBody<S::ScaleOffsetDouble>(w)(o, x, n, -3.1, 0.2); }},
      {"normalize", true, true, true, [](Way w, double* o, const double* x, int n) { BuildBody<S::NormalizeVectors2D>(w)(o, x, n); }},
      {"rotate", true, true, true, [](Way w, double* o, const double* x, int n) { BuildBody<S::RotateVectors2D>(w)(o, x, n); }},
      {"cube", true, true, false, [](Way w, double* o, const double* x, int n) { BuildBody<S::CubeDouble>(w)(o, x, n); }},
      {"fourth power", true, true, false, [](Way w, double* o, const double* x, int n) { BuildBody<S::FourthPowerDouble>(w)(o, x, n); }},
      {"linear ramp", false, false, false, [&](Way w, double* o, const double*, int n) { BuildBody<S::LinearRampDouble>(w)(&line, o, start, step, n); }}};
  std::vector<double> buffers[3][2];
  for (const DoubleRow& row : rows) {
    for (int count : Counts()) {
      const int values = row.pairs ? 2 * count : count;
      std::vector<double> x = NoiseWithSpecials(values, 53 + count);
      if (row.pairs && count > 3) x[0] = x[1] = 0.0;  // the zero vector
      for (int offset : {0, 1}) {
        for (bool inPlace : {false, true}) {
          SCOPED_TRACE(testing::Message() << row.name << ", count " << count << ", offset " << offset
                                          << (inPlace ? ", in place" : ""));
          double* outputs[3] = {};
          for (Way way : {Sse2, Avx2, Avx512}) {
            if (way == Avx2 && !avx2) continue;
            for (std::vector<double>& b : buffers[way]) b.assign(static_cast<std::size_t>(values + 2 * Guard + 1), Canary);
            double* in = buffers[way][0].data() + Guard + offset;
            double* out = inPlace ? in : buffers[way][1].data() + Guard + offset;
            std::copy(x.begin(), x.end(), in);
            row.run(way, out, in, count);
            for (int i = 1; i <= Guard; ++i) {
              ASSERT_EQ(out[-i], Canary);
              ASSERT_EQ(out[values + i - 1], Canary);
            }
            outputs[way] = out;
          }
          for (int i = 0; i < values; ++i) {
            const double sse2 = outputs[Sse2][i], value = outputs[Avx512][i];
            if (avx2 && row.sameAsAvx2) {
              ASSERT_TRUE(SameFloat(value, outputs[Avx2][i])) << "element " << i;
            }
            if (row.exact || !std::isfinite(sse2)) {
              ASSERT_TRUE(SameFloat(value, sse2)) << "element " << i << ": " << value << " against " << sse2;
            } else {
              ASSERT_LE(std::fabs(value - sse2), 1e-13 * (1.0 + std::fabs(sse2))) << "element " << i;
            }
          }
        }
      }
    }
  }
}

// The utilities' defining values, in a full group and in the tail.
TEST_F(Avx512Curves, DoubleUtilitiesGiveTheirDefiningValues) {
  SKIP_WITHOUT_AVX512();
  const auto pairsOf = [](auto kernel, std::vector<double> pair) {
    // The pair as the second of a nine-pair call (the group of four and the tail of one).
    std::vector<double> in(18, 1.0), out(18, Canary), last(18, Canary);
    std::copy(pair.begin(), pair.end(), in.begin() + 2);
    kernel(out.data(), in.data(), 9);
    std::copy(pair.begin(), pair.end(), in.begin() + 16);
    kernel(last.data(), in.data(), 9);
    EXPECT_TRUE(SameFloat(out[2], last[16]) && SameFloat(out[3], last[17]));
    return std::vector<double>{out[2], out[3]};
  };
  const auto normalize = Avx512Body<S::NormalizeVectors2D>();
  const auto rotate = Avx512Body<S::RotateVectors2D>();
  EXPECT_EQ(pairsOf(normalize, {3, 4}), (std::vector<double>{0.6, 0.8}));
  EXPECT_EQ(pairsOf(normalize, {0, 0}), (std::vector<double>{0, 0}));
  const std::vector<double> tiny = pairsOf(normalize, {1e-6, 0});
  EXPECT_NEAR(tiny[0], 0.1, 1e-16);
  EXPECT_EQ(tiny[1], 0.0);
  const std::vector<double> turned = pairsOf(rotate, {1, 0});
  EXPECT_TRUE(std::signbit(turned[0]) && turned[0] == 0.0);
  EXPECT_EQ(turned[1], 1.0);
  EXPECT_EQ(pairsOf(rotate, {0, 1}), (std::vector<double>{-1, 0}));
  std::vector<double> x = {0.3, -7.0, 2.0, 0.0, 1e300, -1e300, 5.0, 0.1, 0.2}, y(9, Canary);
  Avx512Body<S::ClampDouble>()(y.data(), x.data(), 9, 1.0, -1.0);  // lower above upper
  for (double v : y) EXPECT_EQ(v, 1.0);
  EXPECT_EQ(Avx512Body<S::RampFillDouble>()(y.data(), 0, 0.25, 1.0), 0.25);
  EXPECT_EQ(Avx512Body<S::RampFillDouble>()(y.data(), -5, 0.25, 1.0), 0.25);
  EXPECT_EQ(Avx512Body<S::RampFillDouble>()(y.data(), 9, 0.25, 0.5), 4.75);
  for (double v : y) EXPECT_NE(v, Canary);
  const LinearCurve line{0.5, 2.0};
  Avx512Body<S::LinearRampDouble>()(&line, y.data(), 3.0, 0.0, 9);
  for (double v : y) EXPECT_EQ(v, 6.5);
}

std::vector<float> Table(int length, unsigned seed) {
  std::vector<float> x(static_cast<std::size_t>(length));
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  for (float& v : x) v = uniform(random);
  return x;
}

// The cubic resampler against the SSE2 and AVX2 bodies and a plain double reference: fused steps
// differ by roundings (the AVX2 body's nesting is the same: its bits); a position before the input
// and every one from the first past its end give 0; positions past 1024 (the chunks) continue the
// one ramp; canaries on both sides.
TEST_F(Avx512Curves, CubicResamplerFollowsTheOtherBuildsAndTheReference) {
  SKIP_WITHOUT_AVX512();
  const bool avx2 = HaveAvx2();
  const std::vector<float> input = Table(700, 61);
  const int length = static_cast<int>(input.size());
  struct Run {
    double start, step;
  };
  const Run runs[] = {{0.0, 1.0},   {3.0, 1.0},   {0.25, 1.37}, {-2.6, 0.71}, {10.5, -0.3},       {699.2, 0.1},
                      {0.0, 0.31},  {5.0, 0.0},   {-1e30, 1.0}, {std::nan(""), 1.0}, {2.0, 1e-9}, {690.0, 1.0},
                      {HUGE_VAL, 1.0}, {-HUGE_VAL, 1.0}, {3e9, 1.0}, {3.4e38, -1.0}, {0.0, 2e9}, {0.0, -3e9},
                      {0.0, HUGE_VAL}, {0.0, std::nan("")}};
  std::vector<float> outputs[3];
  for (const Run& run : runs) {
    for (int count : Counts()) {
      for (int offset : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "start " << run.start << ", step " << run.step << ", count " << count
                                        << ", offset " << offset);
        for (Way way : {Sse2, Avx2, Avx512}) {
          if (way == Avx2 && !avx2) continue;
          outputs[way].assign(static_cast<std::size_t>(count + 2 * Guard + 1), Canary);
          BuildBody<S::ResampleCubicFloat>(way)(outputs[way].data() + Guard + offset, count, input.data(), length,
                                               run.start, run.step);
          for (int i = 0; i < Guard; ++i) {
            ASSERT_EQ(outputs[way][i], Canary);
            ASSERT_EQ(outputs[way][Guard + offset + count + i], Canary);
          }
        }
        for (int i = 0; i < count; ++i) {
          const std::size_t at = static_cast<std::size_t>(Guard + offset + i);
          const float sse2 = outputs[Sse2][at], value = outputs[Avx512][at];
          if (avx2) {
            ASSERT_TRUE(SameFloat(value, outputs[Avx2][at])) << "element " << i;
          }
          ASSERT_LE(std::fabs(value - sse2), 1e-6) << "element " << i;
          if (sse2 == 0.0f) {
            ASSERT_EQ(value, 0.0f) << "element " << i;
          } else {
            ASSERT_NEAR(value, CubicReference(input, run.start + i * run.step), 1e-6) << "element " << i;
          }
          if (run.step == 1.0 && run.start >= 0.0 && sse2 != 0.0f) {
            ASSERT_EQ(value, input[static_cast<std::size_t>(run.start) + i]) << "element " << i;
          }
        }
      }
    }
  }
}

// The resampler's defining cases: whole positions copy the table until the next position passes
// its end, then zeros; half steps give the Catmull-Rom midpoints; 1025 samples (more than one
// chunk of positions) begin as 1024 do; a start past the end gives zeros.
TEST_F(Avx512Curves, CubicResamplerGivesItsDefiningValues) {
  SKIP_WITHOUT_AVX512();
  const std::vector<float> input = Table(64, 67);
  const int length = static_cast<int>(input.size());
  const auto resample = Avx512Body<S::ResampleCubicFloat>();
  std::vector<float> y(40, Canary);
  resample(y.data(), 40, input.data(), length, 30.0, 1.0);
  for (int j = 0; j < 40; ++j) EXPECT_EQ(y[j], 30 + j < length ? input[30 + j] : 0.0f) << "element " << j;
  resample(y.data(), 40, input.data(), length, 1.0, 0.5);
  for (int j = 0; j < 40; ++j) {
    const int k = 1 + j / 2;
    const float mid = input[k] + 0.5f * (0.5f * (input[k + 1] - input[k - 1]) +
                                         0.5f * ((2 * input[k + 1] + input[k - 1]) - 0.5f * (5 * input[k] + input[k + 2]) +
                                                 0.25f * (3 * (input[k] - input[k + 1]) + (input[k + 2] - input[k - 1]))));
    EXPECT_NEAR(y[j], j % 2 == 0 ? input[k] : mid, 1e-6) << "element " << j;
  }
  const std::vector<float> longInput = Table(2000, 71);
  std::vector<float> a(1025, Canary), b(1024, Canary);
  resample(a.data(), 1025, longInput.data(), 2000, 3.3, 1.37);
  resample(b.data(), 1024, longInput.data(), 2000, 3.3, 1.37);
  EXPECT_TRUE(std::equal(b.begin(), b.end(), a.begin()));
  resample(y.data(), 40, input.data(), length, 70.0, 1.0);
  for (float v : y) EXPECT_EQ(v, 0.0f);
}

// Memory whose readable part ends (or starts) at a page that cannot be touched: a read or write
// one element past the block faults.
class GuardedBlock {
 public:
  explicit GuardedBlock(std::size_t bytes) : page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    pages = (bytes + page - 1) / page;
    base = static_cast<char*>(mmap(nullptr, (pages + 2) * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(base, MAP_FAILED);
    EXPECT_EQ(mprotect(base + page, pages * page, PROT_READ | PROT_WRITE), 0);
  }
  ~GuardedBlock() { munmap(base, (pages + 2) * page); }
  GuardedBlock(const GuardedBlock&) = delete;
  GuardedBlock& operator=(const GuardedBlock&) = delete;
  template <typename T>
  T* AtEnd(std::size_t count) const {
    return reinterpret_cast<T*>(base + (pages + 1) * page - count * sizeof(T));
  }
  template <typename T>
  T* AtStart() const {
    return reinterpret_cast<T*>(base + page);
  }

 private:
  std::size_t page;
  std::size_t pages = 0;
  char* base;
};

// The curve maps and ramps read and write nothing past their blocks: inputs and outputs placed
// against a page that cannot be touched give the values of an ordinary run.
template <typename L>
void CompareGuardedCurveRows() {
  const CurveRecords records;
  GuardedBlock inputs(sizeof(L) * 1100), outputs(sizeof(L) * 1100);
  for (const CurveRow<L>& row : CurveRows<L>(records)) {
    for (int count : {1, 3, 8, 15, 16, 17, 31, 1025}) {
      SCOPED_TRACE(testing::Message() << row.name << (sizeof(L) == 4 ? " float" : " double") << ", count " << count);
      const std::vector<float> x = CurveInputs(count, 5 + count, row.wide);
      std::vector<L> in(x.begin(), x.end()), expected(in.size());
      row.run(Avx512, expected.data(), in.data(), 0.1, 0.001, count);
      for (bool atEnd : {true, false}) {
        L* guardedIn = atEnd ? inputs.AtEnd<L>(in.size()) : inputs.AtStart<L>();
        L* guardedOut = atEnd ? outputs.AtEnd<L>(in.size()) : outputs.AtStart<L>();
        for (bool inPlace : {false, true}) {
          if (row.ramp && inPlace) continue;
          std::copy(in.begin(), in.end(), guardedIn);
          L* out = inPlace ? guardedIn : guardedOut;
          row.run(Avx512, out, guardedIn, 0.1, 0.001, count);
          for (int i = 0; i < count; ++i) ASSERT_TRUE(SameFloat(out[i], expected[i])) << "element " << i;
        }
      }
    }
  }
}

TEST_F(Avx512Curves, CurveKernelsTouchNothingPastTheirBlocks) {
  SKIP_WITHOUT_AVX512();
  CompareGuardedCurveRows<float>();
  CompareGuardedCurveRows<double>();
}

// The resampler from positions before its input, going backwards or both, and near its end reads
// nothing outside the input, placed against the end of its page and then against its start.
TEST_F(Avx512Curves, CubicResamplerReadsNothingOutsideItsInput) {
  SKIP_WITHOUT_AVX512();
  const std::vector<float> values = Table(700, 73);
  const int length = static_cast<int>(values.size());
  GuardedBlock block(sizeof(float) * values.size());
  struct Run {
    double start, step;
  };
  const Run runs[] = {{-2.6, 0.71}, {-700.5, 1.37}, {-1e30, 1.0},   {10.5, -0.3}, {699.9, -1.37},
                      {-0.5, -1.0}, {-3.25, -0.01}, {1.5, -2.0e6},  {698.5, 0.5}, {699.99, 1e-9},
                      {680.0, 1.0}, {0.0, 1.0}};
  const auto resample = Avx512Body<S::ResampleCubicFloat>();
  for (bool atEnd : {true, false}) {
    float* input = atEnd ? block.AtEnd<float>(values.size()) : block.AtStart<float>();
    std::copy(values.begin(), values.end(), input);
    for (const Run& run : runs) {
      for (int count : {1, 3, 16, 17, 31, 1000, 1025, 2100}) {
        SCOPED_TRACE(testing::Message() << (atEnd ? "at the end of a page" : "at the start of a page") << ", start "
                                        << run.start << ", step " << run.step << ", count " << count);
        std::vector<float> expected(static_cast<std::size_t>(count)), output(expected.size(), Canary);
        resample(expected.data(), count, values.data(), length, run.start, run.step);
        resample(output.data(), count, input, length, run.start, run.step);
        ASSERT_EQ(output, expected);
      }
    }
  }
}

}  // namespace

}  // namespace simd_builds_avx512_curves_test
