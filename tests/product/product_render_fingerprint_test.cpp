// The whole product's output at the factory state and with one host parameter moved, against the
// fingerprints the same renders had before the audio path's idle-work skips and vector kernels:
// those changes only leave out arithmetic that gives the samples back unchanged, or do the same
// arithmetic in vector lanes, so every output sample must stay the same, bit for bit. A change
// that means to alter the sound updates these figures on purpose. The equalizer bands' state-
// variable form (the same responses, rounded otherwise) changed the renders with a band gain moved;
// the sine saturation's series (a float sine that differs from the library's by one step in about
// one value of ten thousand) changed every render, by at most 1.8e-7 in any sample. The dynamic
// module's sections in the state-variable form changed every render: static sections by float
// rounding, sections whose gain moves at every sample by at most 4.6e-4 in a sample (the two forms
// agree at rest, not while the coefficients move), and the first samples after a band's design
// jumps by up to 0.07, which now continue from memories on the signal's scale. Its pass filters in
// the same form changed the renders by float rounding (4.2e-9), and by 0.011 where Depth moves one.
// Memories carried over to a design whose integrator gain or damping jumped by more than 1 %
// changed the renders where Depth or Magic move the dynamic bands' gain between blocks; the
// others keep every design, or change only a peak's gain in a static band, and stay as they were.
// The level detectors' logarithmic envelope in base 2, its exponentials formed in vector lanes
// off the chain from sample to sample, changed every render, within 1e-4 dB of the exact functions
// (DetectorExactMath holds that bound). The dynamic sections' gain factors taken in float lanes
// (within 2e-6 dB of the exact exponential in the dynamic cascade's test) changed every render, by
// at most 3.6e-7 in a sample and 8.5e-7 dB in level against the exact factors. The dynamic bands'
// detector selections of a stereo pair in float lanes, both channels at once (only a level is
// measured of them), changed every render by at most 2.4e-7 in a sample and 3.6e-7 dB. The sine
// saturation's series in float lanes (within 1.4e-6 dB of the sine, four samples a step) changed
// every render, by at most 3.0e-7 in a sample and 5.0e-7 dB against the series in double.
// A dynamic band at 0 dB, which passes its samples, keeping its sections' memories on them (so
// that its gain moving away continues from them, as within a block, not from rest) changed every
// render, by at most 1.5e-5 in a sample and 5.8e-5 dB; a stereo pair's memories followed in float
// lanes, as a still pair runs, changed the render of row 0 (the block-cut test holds it within
// 1e-4 dB of exact arithmetic).
// The fingerprints are the SSE2 build's, which every processor of the target can run: the AVX2
// build rounds otherwise (fused products, wider steps of the filters' memories), and renders within
// rounding of it. The equalizers' bells that both channels of a stereo pair run take the SSE2
// build's arithmetic in the AVX2 build too (two outputs of both channels per vector), which moved
// the AVX2 build's renders towards the SSE2 build's, within the bound below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"
#include "foundation/system/MessageBox.h"
#include "support/ProductRender.h"

namespace {

// The FNV-1a hash of the output's bytes.
std::uint64_t Fingerprint(std::int32_t row) {
  std::uint64_t hash = 1469598103934665603ull;
  for (float sample : RenderProduct(row)) {
    std::uint32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    for (int b = 0; b < 4; ++b) hash = (hash ^ ((bits >> (8 * b)) & 0xFFu)) * 1099511628211ull;
  }
  return hash;
}

// The factory state, then one host row moved: Depth and Magic (the dynamic bands), Output, and
// band gains of the equalizers ("100 Hz", "6.4 kHz", "200 Hz", "3.2 kHz").
struct Case {
  std::int32_t row;
  std::uint64_t fingerprint;
};
constexpr Case Cases[] = {{-1, 0x9ccdaf0ec28cbec8ull}, {0, 0x4c3c7461f10bed41ull}, {2, 0xd630af8685ffcd07ull},
                          {3, 0x9740f500674ac11aull},  {9, 0x80310d325d28119cull}, {15, 0x4af279927c87a092ull},
                          {20, 0x1be0f67dfaa22dbeull}, {24, 0x695d5182b2b6c489ull}};

// Runs a check in a fresh process (the test program again) at a forced level, where no kernel
// has been bound yet; the check's messages go to the standard error, which a failure shows.
void AtLevelInFreshProcess(int level, const std::function<bool()>& check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ForceCPULevel(level);
        const YMessageBoxPresenter previous = SetMessageBoxPresenter([](const YString&) {});
        const bool passed = check();
        SetMessageBoxPresenter(previous);
        std::exit(passed ? 0 : 1);
      },
      testing::ExitedWithCode(0), "")
      << "at level " << level;
}

TEST(ProductRenderFingerprint, OutputIsBitForBitWhatItWas) {
  AtLevelInFreshProcess(7, [] {
    bool same = true;
    for (const Case& c : Cases) {
      const std::uint64_t fingerprint = Fingerprint(c.row);
      if (fingerprint != c.fingerprint) {
        std::fprintf(stderr, "row %d: fingerprint %016llx, was %016llx\n", c.row,
                     static_cast<unsigned long long>(fingerprint), static_cast<unsigned long long>(c.fingerprint));
        same = false;
      }
    }
    return same;
  });
}

// The processor's own build against the SSE2 build, both in one process: every render within
// 1e-4 dB as a level change of the whole output, and no sample further off than a few float steps
// of the signal (the AVX2 build: 3.0e-7 at most in a sample, 5.5e-7 dB).
TEST(ProductRenderFingerprint, TheProcessorsBuildRendersWithinRoundingOfTheSse2Build) {
  if (HostCPULevel() < 8) GTEST_SKIP() << "the processor runs the SSE2 build only";
  AtLevelInFreshProcess(HostCPULevel(), [] {
    bool within = true;
    for (const Case& c : Cases) {
      SimdKernelTable::BindEverySlotAtLevel(7);
      const std::vector<float> sse2 = RenderProduct(c.row);
      SimdKernelTable::BindEverySlotAtLevel(HostCPULevel());
      const std::vector<float> own = RenderProduct(c.row);
      double error = 0.0, signal = 0.0, largest = 0.0;
      for (std::size_t i = 0; i < sse2.size(); ++i) {
        const double d = static_cast<double>(own[i]) - sse2[i];
        error += d * d;
        signal += static_cast<double>(sse2[i]) * sse2[i];
        largest = std::max(largest, std::fabs(d));
      }
      const double decibels = 20.0 * std::log10(1.0 + std::sqrt(error / std::max(signal, 1e-30)));
      std::fprintf(stderr, "row %d: %.3g dB, largest sample difference %.3g\n", c.row, decibels, largest);
      within = within && own.size() == sse2.size() && decibels < 1e-4 && largest < 4e-6;
    }
    return within;
  });
}

}  // namespace
