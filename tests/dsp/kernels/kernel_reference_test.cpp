// Every kernel of the vector, channel and curve slots against its scalar reference, through the
// kernel table, for short counts that exercise every vector/remainder split, a long block, in place
// and out of place, on random data with NaN, signed zero, infinite and subnormal lanes.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "dsp/kernels/KernelReferences.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"

namespace kernel_reference_test {

namespace {

// Spare elements past the 2 × count that a workspace buffer holds. The test compares whole
// buffers, so a kernel that writes a few elements too far changes this tail and differs from its
// reference, rather than corrupting the heap unnoticed.
constexpr int Guard = 8;

struct Workspace {
  // Fills the buffers from the count and seed alone, so a failing case repeats with the same
  // numbers. The output buffers get data as well: in-place runs read them as input, and an element
  // that a kernel should leave alone needs a known value to be compared with.
  Workspace(int count, unsigned seed) {
    // A negative count is taken as zero before the conversion to an unsigned type, which would
    // otherwise give a huge size. A count of -3 gives 8 elements and a count of 37 gives 82. The
    // factor of two leaves room for calls that use two values for one counted element.
    const std::size_t size = 2 * static_cast<std::size_t>(count > 0 ? count : 0) + Guard;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-2.0, 2.0);
    const double specials[] = {std::numeric_limits<double>::quiet_NaN(), 0.0, -0.0,
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               1e-40};
    // Counts across all the buffers, not within one, so that even the shortest ones differ in
    // their special value. With 8 elements only index 3 is special: x gets NaN there, y 0.0, z
    // -0.0, w and gains the two infinities, out 1e-40, and out2 starts again at NaN.
    int special = 0;
    const auto fill = [&](auto& buffer) {
      buffer.resize(size);
      for (std::size_t i = 0; i < size; ++i) {
        // The special values sit at indices 3, 10, 17, 24 and so on. Seven shares no factor with
        // vector widths of 2, 4 or 8, so in a long enough buffer they pass through all the lanes:
        // those four indices are lanes 3, 2, 1 and 0 of a four-lane vector.
        const double value = i % 7 == 3 ? specials[special++ % 6] : uniform(random);
        // The conversion goes to the buffer's own element type. In a float buffer 1e-40 becomes
        // subnormal, while in a double buffer it is still a normal number.
        buffer[i] = static_cast<std::decay_t<decltype(buffer[0])>>(value);
      }
    };
    // The fills draw from one random stream, so changing the order of the buffers here, or adding
    // one, changes the data of those that follow.
    for (auto* buffer : {&x, &y, &z, &w, &gains, &out, &out2}) fill(*buffer);
    fill(dx);
    fill(dout);
  }

  float* Out() { return out.data(); }
  float* Out2() { return out2.data(); }
  double* DOut() { return dout.data(); }
  // The first input, or the output itself for the in-place runs.
  const float* In(bool inPlace) { return inPlace ? out.data() : x.data(); }
  // The partner of In for the second channel. In place, the second input is the second output, so
  // a two-channel kernel runs with both of its channels aliased.
  const float* In2(bool inPlace) { return inPlace ? out2.data() : y.data(); }
  const double* DIn(bool inPlace) { return inPlace ? dout.data() : dx.data(); }

  // Being vectors, these are copied in full with the workspace. The test relies on that to give
  // the kernel and the reference identical but independent memory.
  std::vector<float> x, y, z, w, gains, out, out2;
  std::vector<double> dx, dout;
};

// Equal bits, or both NaN (the payload of a NaN is not part of any kernel's contract).
template <typename T>
int FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
  // The loop runs over the length of a, so b must be at least as long; the test passes copies of
  // one workspace, whose lengths agree. The index returned tells where to look: one at or beyond
  // the count points to a write past the end rather than to wrong arithmetic.
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Comparing bits rather than values tells 0.0 from -0.0, which == would call equal. bit_cast
    // needs an integer of exactly the element's size, hence the choice between 32 and 64 bits.
    const bool same = std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(a[i]) ==
                          std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(b[i]) ||
                      (std::isnan(a[i]) && std::isnan(b[i]));
    if (!same) return static_cast<int>(i);
  }
  return -1;
}

// Gives kernels with and without a result one return type, so that a single Runner signature
// serves them all. A void kernel yields 0.0 on both sides, and the test's comparison of results
// then holds trivially, leaving the buffers to decide.
template <typename Kernel, typename... Arguments>
double Call(Kernel* kernel, Arguments... arguments) {
  if constexpr (std::is_void_v<std::invoke_result_t<Kernel*, Arguments...>>) {
    kernel(arguments...);
    return 0.0;
  } else {
    return static_cast<double>(kernel(arguments...));
  }
}

using Runner = std::function<double(Workspace&, int count, bool inPlace)>;

// One way of calling one slot. The two runners hold the same call with the same constants and
// differ just in the function they pass it, so a mismatch comes from the function and not from its
// arguments. A slot may have several cases, told apart by variant.
struct KernelCase {
  int slot;
  std::string variant;
  bool inPlace;  // the kernel may run with its output as its (first) input
  Runner kernel;
  Runner reference;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to describe the
// parameter in its output, so a failure names the slot and the variant.
void PrintTo(const KernelCase& c, std::ostream* os) { *os << "slot " << c.slot << " " << c.variant; }

// Names for the inPlace argument of Case. Separate limits a case to the out-of-place run, and
// suits calls that have no input array or that arrange their own overlap.
constexpr bool InPlace = true;
constexpr bool Separate = false;

// invoke(kernel, workspace, count, inPlace) calls either the table's entry or the reference.
template <KernelSlot S, typename Invoke>
KernelCase Case(KernelType<S>* reference, bool inPlace, Invoke invoke, std::string variant = "") {
  // The table is asked for its entry inside the runner, when the case runs. The cases are built
  // while the tests are being registered, before SetUpTestSuite binds the level under test, so an
  // entry fetched here and stored could belong to another build.
  return {static_cast<int>(S), std::move(variant), inPlace,
          [invoke](Workspace& w, int n, bool p) { return invoke(SimdKernelTable::Get<S>(), w, n, p); },
          [invoke, reference](Workspace& w, int n, bool p) { return invoke(reference, w, n, p); }};
}

// Makes the case for a curve's ramp slot. The slot's own signature decides between the float and
// the double output buffer: if the kernel can be called with a float pointer the first branch is
// compiled, otherwise the second, so one helper serves both precisions.
template <KernelSlot S, typename Curve>
KernelCase RampCase(KernelType<S>* reference, const Curve* curve) {
  if constexpr (std::is_invocable_v<KernelType<S>*, const Curve*, float*, double, double, int>) {
    return Case<S>(reference, Separate, [curve](auto k, Workspace& w, int n, bool) {
      return Call(k, curve, w.Out(), -1.3, 0.0731, n);
    });
  } else {
    return Case<S>(reference, Separate, [curve](auto k, Workspace& w, int n, bool) {
      return Call(k, curve, w.DOut(), -1.3, 0.0731, n);
    });
  }
}

// The counterpart of RampCase for slots that read an input array. It picks the precision in the
// same way, and since there is an input, the case also runs in place.
template <KernelSlot S, typename Curve>
KernelCase MapCase(KernelType<S>* reference, const Curve* curve) {
  if constexpr (std::is_invocable_v<KernelType<S>*, const Curve*, float*, const float*, int>) {
    return Case<S>(reference, InPlace, [curve](auto k, Workspace& w, int n, bool p) {
      return Call(k, curve, w.Out(), w.In(p), n);
    });
  } else {
    return Case<S>(reference, InPlace, [curve](auto k, Workspace& w, int n, bool p) {
      return Call(k, curve, w.DOut(), w.DIn(p), n);
    });
  }
}

// The cases keep pointers to these curves, not copies, so the curves are given static storage and
// outlive every runner. The two-piece curves are built from quartic and power, which therefore
// have to be defined before them.
const LinearCurve linear{0.3, -1.6};
const QuadraticCurve quadratic{0.7, -1.3, 0.25};
const RootQuadraticCurve rootQuadratic{{0.5, -0.75, 0.1}, 0, 0.2, 0.3, 1.7, 0.9};
const CubicCurve cubic{0.3, -0.2, 1.1, 0.05};
const QuarticCurve quartic{0.1, 0.02, -0.3, 0.4, 1.2, -0.1};
const TwoPieceQuarticCurve twoPieceQuartic{quartic, {-0.2, 0.5, 0.1, -0.4, 0.3, 0.6}, 0.25};
const PowerCurve power{0.1, 0.8, 0.05, 0.9, 1.7, 0.6};
const TwoPiecePowerCurve twoPiecePower{power, {0.3, 1.2, -0.1, 0.7, 2.5, 1.3}, 0.0};
const StairsCurve stairs{0.1, -0.5, 3.5, 0.25};
const PulseCurve pulse{-0.2, {0.3, -0.7}, 2.5};
const SawtoothCurve sawtooth{0.05, -1.0, 2.0, 1.75};
const TriangleCurve triangle{-0.15, 0.4, -1.1, 2.25};
const SineCurve sine{0.1, 0.2, 0.8, 6.28};

// Builds a fresh list at each call, once for the parameterized suite and once for the coverage
// test. Building calls no kernel; it just stores the runners. A new slot in the covered range
// needs an entry here or the coverage test fails.
std::vector<KernelCase> AllCases() {
  namespace r = reference;
  using W = Workspace;
  std::vector<KernelCase> cases = {
      Case<KernelSlot::AnyAboveThreshold>(r::AnyAboveThreshold, InPlace,
                                          [](auto k, W& w, int n, bool p) { return Call(k, w.In(p), n, 1.9f); }),
      Case<KernelSlot::NegateFloat>(r::NegateFloat, Separate, [](auto k, W& w, int n, bool) { return Call(k, w.Out(), n); }),
      Case<KernelSlot::RampFillFloat>(r::RampFillFloat, Separate,
                                      [](auto k, W& w, int n, bool) { return Call(k, w.Out(), n, 0.37, -0.0131); }),
      Case<KernelSlot::ClampFloat>(r::ClampFloat, InPlace,
                                   [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n, -0.5f, 0.75f); }),
      Case<KernelSlot::ClampFloat>(
          r::ClampFloat, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n, 0.5f, -0.5f); },
          "lower above upper"),
      Case<KernelSlot::DeinterleavePairs>(r::DeinterleavePairs, Separate, [](auto k, W& w, int n, bool) {
        // The length here counts interleaved floats. An odd n adds one float without a partner: n
        // = 4 passes 8, n = 3 passes 7. For n = -3 the remainder is -1 and the length -7, so
        // negative counts stay negative.
        return Call(k, w.Out(), w.Out2(), w.x.data(), 2 * n + n % 2);
      }),
      Case<KernelSlot::RampGainFloat>(r::RampGainFloat, InPlace,
                                      [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n, 0.8, 0.0123); }),
      Case<KernelSlot::MultiplyAddConstFloat>(
          r::MultiplyAddConstFloat, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n, -0.7f); }),
      Case<KernelSlot::RampGainAddFloat>(
          r::RampGainAddFloat, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n, -0.4, 0.031); }),
      Case<KernelSlot::OffsetScaleFloat>(
          r::OffsetScaleFloat, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n, 0.3f, -1.7f); }),
      Case<KernelSlot::OffsetScaleClampFloat>(r::OffsetScaleClampFloat, InPlace, [](auto k, W& w, int n, bool p) {
        return Call(k, w.Out(), w.In(p), n, 0.3f, -1.7f, -1.0f, 0.6f);
      }),
      Case<KernelSlot::ScaleOffsetFloat>(
          r::ScaleOffsetFloat, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n, 1.3f, -0.2f); }),
      Case<KernelSlot::ScaleToPair>(
          r::ScaleToPair, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.Out2(), w.In(p), n, 0.6f); }),
      Case<KernelSlot::MultiplyAddConstToPair>(r::MultiplyAddConstToPair, InPlace, [](auto k, W& w, int n, bool p) {
        return Call(k, w.Out(), w.Out2(), w.In(p), n, -1.4f);
      }),
      Case<KernelSlot::MultiplyToPair>(r::MultiplyToPair, InPlace, [](auto k, W& w, int n, bool p) {
        return Call(k, w.Out(), w.Out2(), w.In(p), w.In2(p), n);
      }),
      Case<KernelSlot::MultiplyAddToPair>(r::MultiplyAddToPair, InPlace, [](auto k, W& w, int n, bool p) {
        return Call(k, w.Out(), w.Out2(), w.In(p), w.In2(p), n);
      }),
      Case<KernelSlot::MixTwoFloat>(r::MixTwoFloat, InPlace, [](auto k, W& w, int n, bool p) {
        // In place, only the first input is the output; the second is y in both runs.
        return Call(k, w.Out(), w.In(p), w.y.data(), n, 0.35f, -1.25f);
      }),
      Case<KernelSlot::BlendIntoFloat>(
          r::BlendIntoFloat, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n, 0.9f, 0.15f); }),
      Case<KernelSlot::MultiplyConjugateComplex>(r::MultiplyConjugateComplex, InPlace, [](auto k, W& w, int n, bool p) {
        return Call(k, w.Out(), w.In(p), w.y.data(), n);
      }),
      Case<KernelSlot::FourthPowerFloat>(r::FourthPowerFloat, InPlace,
                                         [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n); }),
      Case<KernelSlot::HalfSumDifference>(r::HalfSumDifference, InPlace, [](auto k, W& w, int n, bool p) {
        return Call(k, w.Out(), w.Out2(), w.In(p), w.In2(p), n);
      }),
      Case<KernelSlot::SumDifference>(r::SumDifference, InPlace, [](auto k, W& w, int n, bool p) {
        return Call(k, w.Out(), w.Out2(), w.In(p), w.In2(p), n);
      }),
      Case<KernelSlot::ExponentialGainFloat>(
          r::ExponentialGainFloat, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.Out(), w.In(p), n, 0.993); }),
      Case<KernelSlot::LinearRampFloat>(r::LinearRampFloat, Separate,
                                        [](auto k, W& w, int n, bool) { return Call(k, &linear, w.Out(), 0.2, 0.05, n); }),
      Case<KernelSlot::LinearMapFloat>(r::LinearMapFloat, InPlace,
                                       [](auto k, W& w, int n, bool p) { return Call(k, &linear, w.Out(), w.In(p), n); }),
      RampCase<KernelSlot::QuadraticRampFloat>(r::QuadraticRampFloat, &quadratic),
      MapCase<KernelSlot::QuadraticMapFloat>(r::QuadraticMapFloat, &quadratic),
      RampCase<KernelSlot::RootQuadraticRampFloat>(r::RootQuadraticRampFloat, &rootQuadratic),
      MapCase<KernelSlot::RootQuadraticMapFloat>(r::RootQuadraticMapFloat, &rootQuadratic),
      RampCase<KernelSlot::CubicRampFloat>(r::CubicRampFloat, &cubic),
      MapCase<KernelSlot::CubicMapFloat>(r::CubicMapFloat, &cubic),
      RampCase<KernelSlot::QuarticRampFloat>(r::QuarticRampFloat, &quartic),
      MapCase<KernelSlot::QuarticMapFloat>(r::QuarticMapFloat, &quartic),
      MapCase<KernelSlot::TwoPieceQuarticMapFloat>(r::TwoPieceQuarticMapFloat, &twoPieceQuartic),
      RampCase<KernelSlot::PowerRampFloat>(r::PowerRampFloat, &power),
      MapCase<KernelSlot::PowerMapFloat>(r::PowerMapFloat, &power),
      MapCase<KernelSlot::TwoPiecePowerMapFloat>(r::TwoPiecePowerMapFloat, &twoPiecePower),
      RampCase<KernelSlot::StairsRampFloat>(r::StairsRampFloat, &stairs),
      MapCase<KernelSlot::StairsMapFloat>(r::StairsMapFloat, &stairs),
      RampCase<KernelSlot::PulseRampFloat>(r::PulseRampFloat, &pulse),
      MapCase<KernelSlot::PulseMapFloat>(r::PulseMapFloat, &pulse),
      RampCase<KernelSlot::SawtoothRampFloat>(r::SawtoothRampFloat, &sawtooth),
      MapCase<KernelSlot::SawtoothMapFloat>(r::SawtoothMapFloat, &sawtooth),
      RampCase<KernelSlot::TriangleRampFloat>(r::TriangleRampFloat, &triangle),
      MapCase<KernelSlot::TriangleMapFloat>(r::TriangleMapFloat, &triangle),
      RampCase<KernelSlot::SineRampFloat>(r::SineRampFloat, &sine),
      MapCase<KernelSlot::SineMapFloat>(r::SineMapFloat, &sine),
      Case<KernelSlot::RampFillDouble>(r::RampFillDouble, Separate,
                                       [](auto k, W& w, int n, bool) { return Call(k, w.DOut(), n, -0.61, 0.0173); }),
      Case<KernelSlot::ClampDouble>(r::ClampDouble, InPlace,
                                    [](auto k, W& w, int n, bool p) { return Call(k, w.DOut(), w.DIn(p), n, -0.25, 1.5); }),
      Case<KernelSlot::OffsetScaleDouble>(
          r::OffsetScaleDouble, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.DOut(), w.DIn(p), n, -0.3, 2.1); }),
      Case<KernelSlot::ScaleOffsetDouble>(
          r::ScaleOffsetDouble, InPlace, [](auto k, W& w, int n, bool p) { return Call(k, w.DOut(), w.DIn(p), n, 2.1, -0.3); }),
      Case<KernelSlot::NormalizeVectors2D>(r::NormalizeVectors2D, InPlace,
                                           [](auto k, W& w, int n, bool p) { return Call(k, w.DOut(), w.DIn(p), n); }),
      Case<KernelSlot::RotateVectors2D>(r::RotateVectors2D, InPlace,
                                        [](auto k, W& w, int n, bool p) { return Call(k, w.DOut(), w.DIn(p), n); }),
      Case<KernelSlot::CubeDouble>(r::CubeDouble, InPlace,
                                   [](auto k, W& w, int n, bool p) { return Call(k, w.DOut(), w.DIn(p), n); }),
      Case<KernelSlot::FourthPowerDouble>(r::FourthPowerDouble, InPlace,
                                          [](auto k, W& w, int n, bool p) { return Call(k, w.DOut(), w.DIn(p), n); }),
      RampCase<KernelSlot::LinearRampDouble>(r::LinearRampDouble, &linear),
      MapCase<KernelSlot::LinearMapDouble>(r::LinearMapDouble, &linear),
      RampCase<KernelSlot::QuadraticRampDouble>(r::QuadraticRampDouble, &quadratic),
      MapCase<KernelSlot::QuadraticMapDouble>(r::QuadraticMapDouble, &quadratic),
      RampCase<KernelSlot::RootQuadraticRampDouble>(r::RootQuadraticRampDouble, &rootQuadratic),
      MapCase<KernelSlot::RootQuadraticMapDouble>(r::RootQuadraticMapDouble, &rootQuadratic),
      RampCase<KernelSlot::CubicRampDouble>(r::CubicRampDouble, &cubic),
      MapCase<KernelSlot::CubicMapDouble>(r::CubicMapDouble, &cubic),
      RampCase<KernelSlot::QuarticRampDouble>(r::QuarticRampDouble, &quartic),
      MapCase<KernelSlot::QuarticMapDouble>(r::QuarticMapDouble, &quartic),
      MapCase<KernelSlot::TwoPieceQuarticMapDouble>(r::TwoPieceQuarticMapDouble, &twoPieceQuartic),
      RampCase<KernelSlot::PowerRampDouble>(r::PowerRampDouble, &power),
      MapCase<KernelSlot::PowerMapDouble>(r::PowerMapDouble, &power),
      MapCase<KernelSlot::TwoPiecePowerMapDouble>(r::TwoPiecePowerMapDouble, &twoPiecePower),
      RampCase<KernelSlot::StairsRampDouble>(r::StairsRampDouble, &stairs),
      MapCase<KernelSlot::StairsMapDouble>(r::StairsMapDouble, &stairs),
      RampCase<KernelSlot::PulseRampDouble>(r::PulseRampDouble, &pulse),
      MapCase<KernelSlot::PulseMapDouble>(r::PulseMapDouble, &pulse),
      RampCase<KernelSlot::SawtoothRampDouble>(r::SawtoothRampDouble, &sawtooth),
      MapCase<KernelSlot::SawtoothMapDouble>(r::SawtoothMapDouble, &sawtooth),
      RampCase<KernelSlot::TriangleRampDouble>(r::TriangleRampDouble, &triangle),
      MapCase<KernelSlot::TriangleMapDouble>(r::TriangleMapDouble, &triangle),
      RampCase<KernelSlot::SineRampDouble>(r::SineRampDouble, &sine),
      MapCase<KernelSlot::SineMapDouble>(r::SineMapDouble, &sine),
  };
  for (const int stride : {1, 2, 3, 4, 5, 8, 16, 32, 63, 64, 65, 128, 200, 256, 257}) {
    // The input holds exactly the elements the call may read, so an over-read shows under ASan.
    const auto strided = [stride](auto k, W& w, int n, bool) {
      // The last element read is at (n - 1) × stride, so 3 elements at stride 4 need 9 floats, for
      // indices 0, 4 and 8. An empty or negative count gives an empty vector, whose data pointer
      // must not be read.
      std::vector<float> input(n > 0 ? static_cast<std::size_t>(n - 1) * stride + 1 : 0);
      // The workspace's x is far shorter than a widely strided input, so its values repeat. Its
      // size is at least 8, so the remainder is always defined.
      for (std::size_t i = 0; i < input.size(); ++i) input[i] = w.x[i % w.x.size()];
      return Call(k, w.Out(), input.data(), n, stride);
    };
    const std::string variant = "stride " + std::to_string(stride);
    // Both slots take the same arguments, so one call serves the two of them.
    cases.push_back(Case<KernelSlot::GatherStrided>(r::GatherStrided, Separate, strided, variant));
    cases.push_back(Case<KernelSlot::AccumulateStrided>(r::AccumulateStrided, Separate, strided, variant));
  }
  // The inputs scaled so that the exponential reaches its overflow, underflow and subnormal results
  // and the logarithm every exponent, the specials of the workspace kept.
  for (const float scale : {1.0f, 40.0f, 80.0f}) {
    // Scaling changes the workspace itself, which is harmless because the kernel and the reference
    // each get their own copy and scale it alike. Random values within ±2 times 80 reach ±160,
    // beyond the 128 where a float power of two overflows and below the -149 of the smallest
    // subnormal.
    const auto scaled = [scale](auto k, W& w, int n, bool p) {
      float* input = p ? w.Out() : w.x.data();
      for (int i = 0; i < n; ++i) input[i] *= scale;
      return Call(k, w.Out(), input, n);
    };
    const std::string variant = "inputs times " + std::to_string(scale);
    cases.push_back(Case<KernelSlot::Exp2Float>(r::Exp2Float, InPlace, scaled, variant));
    // Raising two to the scaled values first spreads the logarithm's inputs evenly over the
    // exponents. The special values change on the way: NaN and +infinity stay, -infinity becomes
    // 0, and both zeros and the subnormal become 1.
    cases.push_back(Case<KernelSlot::Log2Float>(r::Log2Float, InPlace, [scale](auto k, W& w, int n, bool p) {
      float* input = p ? w.Out() : w.x.data();
      for (int i = 0; i < n; ++i) input[i] = std::exp2(input[i] * scale);
      return Call(k, w.Out(), input, n);
    }, "inputs 2 to the power of " + std::to_string(scale) + " times them"));
  }
  for (const int channels : {1, 2, 3, 4}) {
    const auto sum = [channels](auto k, W& w, int n, bool p) {
      // Four pointers are always supplied and channels tells the kernel how many to use. In place,
      // the first channel alone shares its memory with the output.
      const float* inputs[] = {w.In(p), w.y.data(), w.z.data(), w.w.data()};
      // The scaled kernel takes one more argument than the plain one. The choice has to be made at
      // compile time, since a call with the wrong number of arguments would not compile even in a
      // branch that never runs.
      if constexpr (std::is_same_v<decltype(k), KernelType<KernelSlot::SumOfSquares>*>) {
        return Call(k, w.Out(), inputs, channels, n);
      } else {
        return Call(k, w.Out(), inputs, channels, n, 0.37f);
      }
    };
    const std::string variant = std::to_string(channels) + " channels";
    cases.push_back(Case<KernelSlot::SumOfSquares>(r::SumOfSquares, InPlace, sum, variant));
    cases.push_back(Case<KernelSlot::ScaledSumOfSquares>(r::ScaledSumOfSquares, InPlace, sum, variant));
    // An output that starts one sample after its input overlaps the two-vector step.
    if (channels > 2) continue;
    // The kernel reads out[0] to out[n - 1] and writes out[1] to out[n], so a written sample is
    // the input of the next one, and the result depends on the order of reads and writes. The case
    // is marked Separate because the call sets up this overlap itself and ignores the flag.
    cases.push_back(Case<KernelSlot::ScaledSumOfSquares>(
        r::ScaledSumOfSquares, Separate,
        [channels](auto k, W& w, int n, bool) {
          const float* inputs[] = {w.Out(), w.y.data(), w.z.data(), w.w.data()};
          return Call(k, w.Out() + 1, inputs, channels, n, 0.37f);
        },
        variant + ", output one sample after the input"));
  }
  // Growing, shrinking, from one sample and to the same length, each with and without the floor
  // and the sum; the workspace holds 2 × count + 8 samples.
  const struct {
    const char* name;
    // Gives the length before the stretch from the length after it. For a new length of 7, growing
    // starts from 3 samples and shrinking from 19. The largest, 2n + 5, stays within the buffer's
    // 2n + 8, which a new entry here must also do.
    int (*oldLength)(int newLength);
  } stretches[] = {
      {"growing", [](int n) { return (n + 2) / 3; }},
      {"shrinking", [](int n) { return 2 * n + 5; }},
      {"from one sample", [](int) { return 1; }},
      {"same length", [](int n) { return n; }},
  };
  for (const auto& stretch : stretches) {
    for (const bool floorAtZero : {false, true}) {
      for (const bool summed : {false, true}) {
        // The capture is by value, which copies the stretch entry into the runner although the
        // loop variable is a reference. The array is local to this function, so a captured
        // reference would dangle by the time the case runs. The call works within the one output
        // buffer, hence Separate.
        cases.push_back(Case<KernelSlot::LinearStretchFloat>(
            r::LinearStretchFloat, Separate,
            [=](auto k, W& w, int n, bool) { return Call(k, w.Out(), stretch.oldLength(n), n, floorAtZero, summed); },
            std::string(stretch.name) + (floorAtZero ? ", floored" : "") + (summed ? ", summed" : "")));
      }
    }
  }
  for (const bool add : {false, true}) {
    for (const bool withGains : {false, true}) {
      for (const float balance : {0.4f, -0.65f}) {
        // Covers adding and replacing, with and without a gain array, for a balance of either
        // sign: eight cases. A null pointer stands for no gains. In place, both channels are
        // aliased to their outputs.
        const auto mix = [=](auto k, W& w, int n, bool p) {
          return Call(k, w.Out(), w.Out2(), w.In(p), w.In2(p), n, 0.8f, balance, 0.3f, add,
                      withGains ? w.gains.data() : nullptr);
        };
        cases.push_back(Case<KernelSlot::StereoWidthBalance>(
            r::StereoWidthBalance, InPlace, mix,
            std::string(add ? "add" : "replace") + (withGains ? ", gains" : "") + ", balance " + std::to_string(balance)));
      }
    }
  }
  return cases;
}

// The references round as the SSE2 build does, so the table runs that build here (composites call
// other slots through it); the other builds are held to the SSE2 one in simd_builds_test.
class KernelReference : public testing::TestWithParam<KernelCase> {
 public:
  // Runs once before the whole suite rather than before each case. The binding is static state
  // shared with the other tests in the process.
  static void SetUpTestSuite() { SimdKernelTable::BindEverySlotAtLevel(7); }
  // Puts the table back to the level GetCPULevel reports, so that suites running later in the same
  // process are not left on level 7.
  static void TearDownTestSuite() { SimdKernelTable::BindEverySlotAtLevel(GetCPULevel()); }
};

// Runs the kernel and its reference on two copies of one workspace and requires equal results and
// equal output buffers, for each count and, where the case allows it, in place too.
TEST_P(KernelReference, MatchesScalarReference) {
  const KernelCase& c = GetParam();
  std::vector<int> counts;
  // The counts below zero check that a kernel returns without writing; those up to 37 pass through
  // the remainders of vector loops of various widths.
  for (int n = -3; n <= 37; ++n) counts.push_back(n);
  counts.push_back(1000);
  for (const int count : counts) {
    for (const bool inPlace : {false, true}) {
      if (inPlace && !c.inPlace) continue;
      SCOPED_TRACE("count " + std::to_string(count) + (inPlace ? ", in place" : ", out of place"));
      // Adding the count to the seed gives each count its own data, while the in-place and
      // out-of-place runs of a count start from the same. For a negative count the unsigned sum
      // wraps round to the intended value: -3 gives 1231.
      const Workspace initial(count, 1234u + static_cast<unsigned>(count));
      Workspace kernel = initial;
      Workspace reference = initial;
      const double kernelResult = c.kernel(kernel, count, inPlace);
      const double referenceResult = c.reference(reference, count, inPlace);
      // Unlike the buffers, returned values are compared with ==, so 0.0 and -0.0 pass as equal;
      // two NaNs, which == would reject, are let through explicitly.
      EXPECT_TRUE(kernelResult == referenceResult || (std::isnan(kernelResult) && std::isnan(referenceResult)))
          << kernelResult << " vs " << referenceResult;
      // The whole buffer is compared, not just the first count elements. For a count of 5 it has
      // 18 elements, so stray writes to the remaining ones show up here as well.
      EXPECT_EQ(FirstDifference(kernel.out, reference.out), -1);
      EXPECT_EQ(FirstDifference(kernel.out2, reference.out2), -1);
      EXPECT_EQ(FirstDifference(kernel.dout, reference.dout), -1);
      // Agreement with the reference would not be enough here, because both might write the same
      // values; the buffers are therefore held to their initial contents.
      if (count <= 0) {
        // Nothing is written for an empty or negative count.
        EXPECT_EQ(FirstDifference(kernel.out, initial.out), -1);
        EXPECT_EQ(FirstDifference(kernel.out2, initial.out2), -1);
        EXPECT_EQ(FirstDifference(kernel.dout, initial.dout), -1);
      }
      // Stops at the first count and placement that fail, since one faulty kernel could otherwise
      // repeat its failure over up to 84 runs.
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(VectorChannelAndCurveKernels, KernelReference, testing::ValuesIn(AllCases()));

// Every slot from AnyAboveThreshold to SineMapDouble has at least one case.
TEST(KernelReferenceCoverage, EverySlotHasACase) {
  // Indexed by the slot's number, so a case's slot must be below KernelSlotCount.
  std::vector<bool> covered(KernelSlotCount, false);
  for (const KernelCase& c : AllCases()) covered[c.slot] = true;
  // Walks the numbers between the two named slots, so it depends on their order in the
  // enumeration. A slot placed between them is checked without a change here; one placed outside
  // is not required to have a case.
  for (int slot = static_cast<int>(KernelSlot::AnyAboveThreshold); slot <= static_cast<int>(KernelSlot::SineMapDouble);
       ++slot) {
    EXPECT_TRUE(covered[slot]) << "slot " << slot;
  }
}

}  // namespace

}  // namespace kernel_reference_test
