// The shim build's own AVX-512 intrinsics (tests/avx512_shim/) against the processor's where it has
// AVX-512, and against what the instructions document everywhere: the estimates within 2^-14, the
// mantissas, the conversions' integer indefinite, and masked loads, stores and gathers that touch
// no element outside their mask.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx512Support.h"
#include "tests/dsp/kernels/GuardedInput.h"

#if defined(KELVORY_AVX512_SHIM)
#include "tests/avx512_shim/IntrinsicProbes.h"

namespace avx512_shim_intrinsics_test {

namespace {

namespace native = avx512_probes;
namespace shim = avx512_probes_shim;

// Compares bit patterns rather than values: 0.0f and -0.0f count as different, and two NaNs match
// only when sign and payload agree too. Callers that accept any NaN therefore add their own isnan
// test on both sides.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Sixteen-lane rows of inputs: ordinary values, the special ones, denormals, values near the
// integer limits and halfway cases.
std::vector<std::vector<float>> Rows() {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The order matters: the comparison with the processor uses rows[2], the first random row, as
  // its second operand. In the second row 2147483520 is the largest float below 2^31, 2147483648
  // is already out of a signed integer's range, -2147483648 still fits, and -2147483904 is the
  // next float below it.
  std::vector<std::vector<float>> rows = {
      {0.0f, -0.0f, inf, -inf, nan, -nan, 1e-40f, -1e-40f, 1.0f, -1.0f, 1.5f, 0.75f, 2.0f, 3.0f, 0.5f, -2.5f},
      {0.5f, 1.5f, 2.5f, -0.5f, -1.5f, 2147483520.0f, 2147483648.0f, -2147483648.0f, -2147483904.0f, 1e30f,
       -1e30f, 1.17549435e-38f, 3.4e38f, 1.9999999f, 0.99999994f, 1.4999999f},
  };
  // The fixed seed gives the same rows on every call, so a failure repeats and each mode sees the
  // same inputs.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> exponent(-40.0f, 40.0f);
  for (int r = 0; r < 16; ++r) {
    std::vector<float> row(16);
    // Magnitudes run from 2^-40 to 2^40 with either sign. They are never subnormal or infinite,
    // but some can exceed the integer range and so reach the conversions' overflow result.
    for (float& v : row) v = ((random() & 1) ? 1.0f : -1.0f) * std::exp2(exponent(random));
    rows.push_back(row);
  }
  return rows;
}

// Holds each estimate to a reciprocal or reciprocal square root computed in double, whose own
// rounding is negligible beside 2^-14. The shim is checked on every machine, the processor's
// instruction only where it exists.
TEST(Avx512ShimIntrinsics, EstimatesStayWithinTheirDocumentedError) {
  platform::DenormalGuard flushed;
  const bool withNative = MissingForAvx512().empty();
  for (const std::vector<float>& row : Rows()) {
    float out[16];
    for (bool square : {false, true}) {
      for (bool useNative : {false, true}) {
        if (useNative && !withNative) continue;
        (square ? (useNative ? native::Rsqrt14 : shim::Rsqrt14) : (useNative ? native::Rcp14 : shim::Rcp14))(row.data(),
                                                                                                            out);
        for (int i = 0; i < 16; ++i) {
          // With denormals flushed the estimate sees a zero of the same sign, so the reference has
          // to start from that zero too: 1e-40f is expected to give +inf, -1e-40f to give -inf.
          const float x = std::fpclassify(row[i]) == FP_SUBNORMAL ? std::copysign(0.0f, row[i]) : row[i];
          const double exact = square ? 1.0 / std::sqrt(static_cast<double>(x)) : 1.0 / static_cast<double>(x);
          SCOPED_TRACE(testing::Message() << (useNative ? "native " : "shim ") << (square ? "rsqrt14 " : "rcp14 ")
                                          << x);
          // A relative error means nothing for a NaN, an infinity or a zero, nor for results
          // outside the normal floats. These need an exact match instead, with any NaN accepted
          // for a NaN, as for the square root of a negative input.
          if (std::isnan(exact) || std::isinf(exact) || exact == 0.0 || std::fabs(exact) > 3.4e38 ||
              std::fabs(exact) < 1.2e-38) {
            // A result below the normal range is expected as a signed zero: the reciprocal of
            // 3.4e38f is about 2.9e-39, so the estimate must be 0.0f.
            const float flushed = std::fabs(exact) < 1.2e-38 ? static_cast<float>(std::copysign(0.0, exact))
                                                              : static_cast<float>(exact);
            EXPECT_TRUE(Same(out[i], flushed) || (std::isnan(out[i]) && std::isnan(exact))) << out[i];
          } else {
            // The bound is relative, about 6.1e-5: for an input of 3 the reciprocal may be off by
            // roughly 2.0e-5.
            EXPECT_LE(std::fabs(out[i] - exact) / std::fabs(exact), std::ldexp(1.0, -14)) << out[i];
          }
        }
      }
    }
  }
}

TEST(Avx512ShimIntrinsics, MantissasFollowTheirIntervals) {
  struct Case {
    float x;
    int interval, sign;
    float expected;
  };
  // The expected values show the interval codes: 0 puts the magnitude in [1, 2), 1 in [0.5, 2), 2
  // in [0.5, 1) and 3 in [0.75, 1.5). So 3 = 1.5 * 2 stays 1.5 under code 0 but becomes 0.75 under
  // code 3. Under code 1 the parity of the exponent decides, hence 2 gives 0.5 and 4 gives 1. Sign
  // 0 keeps the input's sign and sign 1 drops it; zeros and infinity give 1.
  const Case cases[] = {{3.0f, 0, 0, 1.5f},   {-3.0f, 0, 0, -1.5f},  {3.0f, 3, 0, 0.75f},  {1.25f, 3, 0, 1.25f},
                        {6.0f, 2, 0, 0.75f},  {2.0f, 1, 0, 0.5f},    {4.0f, 1, 0, 1.0f},   {-6.0f, 3, 1, 0.75f},
                        {0.0f, 0, 0, 1.0f},   {-0.0f, 0, 0, -1.0f},  {INFINITY, 0, 0, 1.0f}, {1e-40f, 3, 0, 1.0f}};
  // The 1e-40f case needs this mode: it expects the 1 that a zero gives, not the normalised
  // mantissa of a denormal.
  platform::DenormalGuard flushed;
  for (const Case& c : cases) {
    float in[16], out[16];
    std::fill(std::begin(in), std::end(in), c.x);
    shim::GetMantissa(in, out, c.interval, c.sign);
    EXPECT_EQ(out[0], c.expected) << c.x << " in interval " << c.interval << ", sign " << c.sign;
  }
  // Sign 2 turns a negative input into a NaN. It stands apart from the table because EXPECT_EQ
  // never holds for a NaN.
  float in[16], out[16];
  std::fill(std::begin(in), std::end(in), -2.0f);
  shim::GetMantissa(in, out, 0, 2);
  EXPECT_TRUE(std::isnan(out[0]));
}

// Every probe of the shim against the processor's instruction, lane for lane, under the audio
// threads' mode and the default one.
TEST(Avx512ShimIntrinsics, TheShimsLanesAreTheProcessors) {
  // Executing the native probes without AVX-512 would end the program on an illegal instruction,
  // so the test is skipped before any of them runs.
  if (const std::string missing = MissingForAvx512(); !missing.empty()) {
    GTEST_SKIP() << "the processor lacks " << missing << ": nothing to hold the shim against";
  }
  for (bool flush : {true, false}) {
    // Held by pointer because only the first pass wants the guard, which must last until the end
    // of the loop body. The EXPECT macros continue after a failure and so reach the delete; an
    // ASSERT would return before it.
    platform::DenormalGuard* guard = flush ? new platform::DenormalGuard : nullptr;
    const std::vector<std::vector<float>> rows = Rows();
    for (const std::vector<float>& row : rows) {
      SCOPED_TRACE(testing::Message() << (flush ? "flushed, row from " : "default mode, row from ") << row[0]);
      float a[16], b[16];
      std::int32_t ia[16], ib[16];
      for (int interval = 0; interval < 4; ++interval) {
        for (int sign : {0, 1, 2}) {
          native::GetMantissa(row.data(), a, interval, sign);
          shim::GetMantissa(row.data(), b, interval, sign);
          for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(Same(a[i], b[i]) || (std::isnan(a[i]) && std::isnan(b[i])))
                << "getmant " << interval << "/" << sign << " of " << row[i] << ": " << a[i] << " and " << b[i];
          }
        }
      }
      native::TruncateToInts(row.data(), ia);
      shim::TruncateToInts(row.data(), ib);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(ia[i], ib[i]) << "cvttps of " << row[i];
      native::RoundToInts(row.data(), ia);
      shim::RoundToInts(row.data(), ib);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(ia[i], ib[i]) << "cvtps of " << row[i];
      // The floats' bit patterns serve as integer inputs: 1.0f becomes 1065353216 and -0.0f the
      // smallest 32-bit integer.
      std::int32_t bits[16];
      std::memcpy(bits, row.data(), sizeof bits);
      native::IntsToFloats(bits, a);
      shim::IntsToFloats(bits, b);
      for (int i = 0; i < 16; ++i) EXPECT_TRUE(Same(a[i], b[i])) << "cvtdq of " << bits[i];
      // Only eight doubles fit a 512-bit register, so just the first eight floats of a are
      // compared afterwards. Both comparisons are bytewise, so NaN payloads must agree as well.
      double wa[8], wb[8];
      native::FloatsToDoublesAndBack(row.data(), wa, a);
      shim::FloatsToDoublesAndBack(row.data(), wb, b);
      EXPECT_EQ(std::memcmp(wa, wb, sizeof wa), 0) << "cvtps2pd";
      EXPECT_EQ(std::memcmp(a, b, 8 * sizeof(float)), 0) << "cvtpd2ps";
      native::IntsToDoubles(bits, wa);
      shim::IntsToDoubles(bits, wb);
      EXPECT_EQ(std::memcmp(wa, wb, sizeof wa), 0) << "cvtdq2pd";
      // When the loop reaches rows[2] itself, both operands are the same row, which gives the
      // integer compares below equal values in every lane.
      const std::vector<float>& other = rows[2];
      native::MultiplyAdd(row.data(), other.data(), row.data(), a);
      shim::MultiplyAdd(row.data(), other.data(), row.data(), b);
      for (int i = 0; i < 16; ++i) EXPECT_TRUE(Same(a[i], b[i]) || (std::isnan(a[i]) && std::isnan(b[i]))) << "fma";
      // Float addition depends on its order, so a bitwise match requires the shim to add the lanes
      // up in an order that rounds as the native sum does.
      const float na = native::Sum(row.data());
      const float nb = shim::Sum(row.data());
      EXPECT_TRUE(Same(na, nb) || (std::isnan(na) && std::isnan(nb))) << "sum: " << na << " and " << nb;
      std::memcpy(ib, other.data(), sizeof ib);
      unsigned ma[6], mb[6];
      native::CompareInts(bits, ib, ma);
      shim::CompareInts(bits, ib, mb);
      EXPECT_EQ(std::memcmp(ma, mb, sizeof ma), 0) << "integer compares";
    }
    for (unsigned x : {0u, 1u, 0x8001u, 0xffffu, 0x1234u}) {
      for (unsigned y : {0u, 0xffffu, 0x00f0u}) {
        EXPECT_EQ(native::MaskOperations(x, y), shim::MaskOperations(x, y)) << x << ", " << y;
      }
    }
    delete guard;
  }
}

// The lanes a masked load or store leaves alone are never touched: the selected lanes end right
// before a page that cannot be read, and a gather's unselected lanes index into it.
TEST(Avx512ShimIntrinsics, MaskedAccessesTouchOnlyTheirLanes) {
  const bool withNative = MissingForAvx512().empty();
  for (int selected = 0; selected <= 16; ++selected) {
    // The selected lanes are always the lowest ones: 3 gives 0x7, 16 gives 0xffff, and 0 gives an
    // empty mask for which no element may be touched.
    const unsigned mask = (1u << selected) - 1u;
    for (bool zeroing : {false, true}) {
      for (bool useNative : {false, true}) {
        if (useNative && !withNative) continue;
        SCOPED_TRACE(testing::Message() << selected << " lanes" << (zeroing ? ", zeroing" : "")
                                        << (useNative ? ", native" : ", shim"));
        std::vector<float> values(selected);
        for (int i = 0; i < selected; ++i) values[i] = static_cast<float>(i);
        GuardedInput in(values);
        // The fill of 100 differs from every expected result, so a store that never happens shows
        // up.
        GuardedInput out(std::vector<float>(selected, 100.0f));
        (useNative ? native::MaskedFloats : shim::MaskedFloats)(in.AtEnd(), out.AtEnd(), mask, zeroing);
        // The probe adds one to each lane between load and store: lane 3 reads 3 and must write 4.
        for (int i = 0; i < selected; ++i) EXPECT_EQ(out.AtEnd()[i], i + 1.0f);
        // GuardedInput is built from floats, so the integers travel as their bit patterns, copied
        // with memcpy to avoid any conversion.
        std::vector<float> asInts(selected);
        for (int i = 0; i < selected; ++i) {
          const std::int32_t v = 5 * i;
          std::memcpy(&asInts[i], &v, sizeof v);
        }
        GuardedInput ints(asInts);
        GuardedInput intsOut(std::vector<float>(selected, 0.0f));
        (useNative ? native::MaskedInts : shim::MaskedInts)(reinterpret_cast<const std::int32_t*>(ints.AtEnd()),
                                                           reinterpret_cast<std::int32_t*>(intsOut.AtEnd()), mask,
                                                           zeroing);
        for (int i = 0; i < selected; ++i) {
          std::int32_t v;
          std::memcpy(&v, intsOut.AtEnd() + i, sizeof v);
          EXPECT_EQ(v, 5 * i + 1);
        }
        // A register holds eight doubles, so larger selections have no counterpart here. Each
        // double occupies two floats of the guarded buffer.
        if (selected <= 8) {
          std::vector<float> doubles(2 * selected);
          for (int i = 0; i < selected; ++i) {
            const double v = 0.5 * i;
            std::memcpy(&doubles[2 * i], &v, sizeof v);
          }
          GuardedInput d(doubles);
          GuardedInput dOut(std::vector<float>(2 * selected, 0.0f));
          (useNative ? native::MaskedDoubles : shim::MaskedDoubles)(reinterpret_cast<const double*>(d.AtEnd()),
                                                                   reinterpret_cast<double*>(dOut.AtEnd()), mask,
                                                                   zeroing);
          for (int i = 0; i < selected; ++i) EXPECT_EQ(reinterpret_cast<const double*>(dOut.AtEnd())[i], 0.5 * i + 1.0);
        }
        // Gathers from a table of 16 entries against the guard page: unselected lanes index past it.
        std::vector<float> table(16);
        for (int i = 0; i < 16; ++i) table[i] = 10.0f + static_cast<float>(i);
        GuardedInput t(table);
        std::int32_t index[16];
        // Selected lanes read the table backwards, so a gather that ignored its indices would
        // fail: lane 0 takes entry 15, which is 25. Unselected lanes must come back as -7 without
        // their index being followed.
        for (int i = 0; i < 16; ++i) index[i] = i < selected ? 15 - i : 4096 + i;
        float gathered[16];
        (useNative ? native::GatherFloats : shim::GatherFloats)(t.AtEnd(), index, mask, gathered);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(gathered[i], i < selected ? 25.0f - static_cast<float>(i) : -7.0f);
        std::int32_t gatheredInts[16];
        (useNative ? native::GatherInts : shim::GatherInts)(reinterpret_cast<const std::int32_t*>(t.AtEnd()), index,
                                                           mask, gatheredInts);
        // The integer gather reads the same float table, so the raw bytes are compared.
        for (int i = 0; i < selected; ++i) EXPECT_EQ(std::memcmp(&gatheredInts[i], &table[15 - i], 4), 0);
        if (selected <= 8) {
          // Eight doubles, 0 to 14 in steps of 2, fill the sixteen floats; lane 0 reads entry 7
          // and expects 14.
          std::vector<float> wide(16);
          for (int i = 0; i < 8; ++i) {
            const double v = 2.0 * i;
            std::memcpy(&wide[2 * i], &v, sizeof v);
          }
          GuardedInput w(wide);
          std::int32_t wideIndex[8];
          for (int i = 0; i < 8; ++i) wideIndex[i] = i < selected ? 7 - i : 4096 + i;
          double gatheredDoubles[8];
          (useNative ? native::GatherDoubles : shim::GatherDoubles)(reinterpret_cast<const double*>(w.AtEnd()),
                                                                   wideIndex, mask, gatheredDoubles);
          for (int i = 0; i < 8; ++i) EXPECT_EQ(gatheredDoubles[i], i < selected ? 2.0 * (7 - i) : -7.0);
        }
      }
    }
  }
}

}  // namespace

}  // namespace avx512_shim_intrinsics_test

#endif
