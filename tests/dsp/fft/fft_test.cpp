/*
 * Checks a real FFT against spectra computed in double precision, and the size, scaling and
 * allocation rules around it. A transform of n real samples fills n floats: position 0 holds bin
 * 0, position 1 holds bin n/2, and a bin k between them has its real part at 2k and its imaginary
 * part at 2k + 1. NaiveDFT is the reference for small sizes and vouches for TextbookFFT, which
 * serves the larger ones. SetSize has to come before the transforms, which leave the data alone
 * without a size.
 */
#include "dsp/fft/YFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/ExpectException.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The spectrum by the definition, in double, unpacked: re[k], im[k] for k = 0 … N/2.
void NaiveDFT(const std::vector<float>& x, std::vector<double>& re, std::vector<double>& im) {
  const std::size_t n = x.size();
  std::vector<double> cosines(n);
  std::vector<double> sines(n);
  for (std::size_t i = 0; i < n; ++i) {
    cosines[i] = std::cos(2.0 * kPi * i / n);
    sines[i] = std::sin(2.0 * kPi * i / n);
  }
  // For real input the bins above n/2 mirror those below as conjugates, so n/2 + 1 bins describe
  // the spectrum.
  re.assign(n / 2 + 1, 0.0);
  im.assign(n / 2 + 1, 0.0);
  for (std::size_t k = 0; k <= n / 2; ++k) {
    double sumRe = 0.0;
    double sumIm = 0.0;
    std::size_t index = 0;
    for (std::size_t i = 0; i < n; ++i) {
      sumRe += x[i] * cosines[index];
      sumIm -= x[i] * sines[index];
      // The index is i · k modulo n, kept in range by one subtraction because k is at most n/2.
      // The angles can then be read from tables covering a single turn.
      index += k;
      if (index >= n) index -= n;
    }
    re[k] = sumRe;
    im[k] = sumIm;
  }
}

// The same spectrum by the textbook recursion in double (even and odd halves, one twiddle each),
// far below float rounding from the definition and fast enough for the largest sizes.
void TextbookFFT(std::vector<std::complex<double>>& x) {
  // The length has to be a power of two, since each level halves it down to 1; an odd length would
  // lose its last sample.
  const std::size_t n = x.size();
  if (n == 1) return;
  std::vector<std::complex<double>> even(n / 2);
  std::vector<std::complex<double>> odd(n / 2);
  for (std::size_t i = 0; i < n / 2; ++i) {
    even[i] = x[2 * i];
    odd[i] = x[2 * i + 1];
  }
  TextbookFFT(even);
  TextbookFFT(odd);
  for (std::size_t k = 0; k < n / 2; ++k) {
    const std::complex<double> t = std::polar(1.0, -2.0 * kPi * k / n) * odd[k];
    // One twiddle serves two bins, because moving k by n/2 turns it by half a circle and flips its
    // sign.
    x[k] = even[k] + t;
    x[k + n / 2] = even[k] - t;
  }
}

void TextbookSpectrum(const std::vector<float>& x, std::vector<double>& re, std::vector<double>& im) {
  std::vector<std::complex<double>> values(x.begin(), x.end());
  TextbookFFT(values);
  re.resize(x.size() / 2 + 1);
  im.resize(x.size() / 2 + 1);
  for (std::size_t k = 0; k <= x.size() / 2; ++k) {
    re[k] = values[k].real();
    im[k] = values[k].imag();
  }
}

std::vector<float> RandomSamples(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(generator);
  return x;
}

// The reference the larger sizes are held to is the definition itself where that is cheap.
TEST(FFT, TheTextbookRecursionIsTheDefinition) {
  for (int order = 1; order <= 11; ++order) {
    const std::vector<float> x = RandomSamples(1 << order, order);
    std::vector<double> re, im, textbookRe, textbookIm;
    NaiveDFT(x, re, im);
    TextbookSpectrum(x, textbookRe, textbookIm);
    for (std::size_t k = 0; k < re.size(); ++k) {
      ASSERT_NEAR(textbookRe[k], re[k], 1e-9) << (1 << order) << " bin " << k;
      ASSERT_NEAR(textbookIm[k], im[k], 1e-9) << (1 << order) << " bin " << k;
    }
  }
}

TEST(FFT, ForwardMatchesTheDefinitionInPermOrderAtEverySize) {
  YFFT fft;
  for (int order = 1; order <= 15; ++order) {
    const int n = 1 << order;
    SCOPED_TRACE(n);
    const std::vector<float> x = RandomSamples(n, order);
    std::vector<double> re;
    std::vector<double> im;
    // The definition costs about n²/2 steps: two million at 2048, but over 500 million at 32768.
    if (order <= 11) {
      NaiveDFT(x, re, im);
    } else {
      TextbookSpectrum(x, re, im);
    }
    fft.SetSize(n);
    EXPECT_EQ(fft.GetOrder(), order);
    std::vector<float> spectrum(n);
    fft.Forward(x.data(), spectrum.data());
    // Rounding error grows with the passes: about one float epsilon per pass of a bin of size √N.
    const double tolerance = 4e-7 * (order + 1) * std::sqrt(static_cast<double>(n));
    // At n = 1024 the limit is 4e-7 · 11 · 32, about 1.4e-4. The worst error over the bins is
    // gathered first, so a failure reports one figure per size.
    double worst = 0.0;
    worst = std::max(worst, std::fabs(spectrum[0] - re[0]));
    worst = std::max(worst, std::fabs(spectrum[1] - re[n / 2]));
    for (int k = 1; k < n / 2; ++k) {
      worst = std::max(worst, std::fabs(spectrum[2 * k] - re[k]));
      worst = std::max(worst, std::fabs(spectrum[2 * k + 1] - im[k]));
    }
    EXPECT_LE(worst, tolerance);
  }
}

// Each cosine and sine of a whole number of cycles lands in its own place, and only there.
TEST(FFT, EveryBinHasItsPermPosition) {
  constexpr int n = 16;
  YFFT fft;
  fft.SetSize(n);
  for (int k = 0; k <= n / 2; ++k) {
    for (const bool sine : {false, true}) {
      // A sine at bin 0 or n/2 is zero at every sample, so there is nothing to look for.
      if (sine && (k == 0 || k == n / 2)) continue;
      SCOPED_TRACE(testing::Message() << "bin " << k << (sine ? " sine" : " cosine"));
      std::vector<float> x(n);
      for (int i = 0; i < n; ++i) x[i] = static_cast<float>(sine ? std::sin(2 * kPi * k * i / n) : std::cos(2 * kPi * k * i / n));
      fft.Forward(x.data());
      std::vector<float> expected(n, 0.0f);
      if (k == 0) {
        expected[0] = n;
      } else if (k == n / 2) {
        expected[1] = n;
      } else {
        // A whole-cycle cosine of height 1 sums to n/2, and the sine to −n/2 under the negative
        // exponent. Bin 3 as a sine puts −8 at position 7.
        expected[sine ? 2 * k + 1 : 2 * k] = sine ? -n / 2.0f : n / 2.0f;
      }
      for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], expected[i], 1e-5) << "position " << i;
    }
  }
}

TEST(FFT, InverseRestoresTheSamplesDividedByTheSizeWhenNormalized) {
  for (const int n : {2, 4, 64, 4096}) {
    SCOPED_TRACE(n);
    const std::vector<float> x = RandomSamples(n, 7u + n);
    YFFT fft;
    fft.SetSize(n);
    std::vector<float> data = x;
    fft.Forward(data.data());
    std::vector<float> spectrum = data;
    fft.SetNormalized(true);
    fft.Inverse(data.data());
    for (int i = 0; i < n; ++i) ASSERT_NEAR(data[i], x[i], 1e-5) << i;
    fft.SetNormalized(false);
    fft.Inverse(spectrum.data());
    // Without normalization the round trip multiplies by n, and the tolerance grows with it: 4096
    // allows about 0.04.
    for (int i = 0; i < n; ++i) ASSERT_NEAR(spectrum[i], n * x[i], 1e-5 * n) << i;
  }
}

// Callers' blocks need no particular alignment: an odd float offset gives the same results.
TEST(FFT, UnalignedBlocksTransformAlike) {
  constexpr int n = 256;
  const std::vector<float> x = RandomSamples(n, 3);
  YFFT fft;
  fft.SetSize(n);
  fft.SetNormalized(true);
  std::vector<float> aligned(n);
  fft.Forward(x.data(), aligned.data());
  std::vector<float> source(n + 1);
  std::vector<float> destination(n + 1);
  std::copy(x.begin(), x.end(), source.begin() + 1);
  fft.Forward(source.data() + 1, destination.data() + 1);
  for (int i = 0; i < n; ++i) ASSERT_EQ(destination[i + 1], aligned[i]) << i;
  fft.Inverse(destination.data() + 1, source.data() + 1);
  for (int i = 0; i < n; ++i) ASSERT_NEAR(source[i + 1], x[i], 1e-5) << i;
}

TEST(FFT, RefusesSizesThatAreNotPowersOfTwoAndKeepsTheOldOne) {
  YFFT fft;
  fft.SetSize(64);
  // 1 is a power of two but is refused as well, so the smallest size is 2.
  for (const int n : {0, 1, 3, 1000, -8, 6, (1 << 30) + 1}) {
    SCOPED_TRACE(n);
    ExpectYException([&] { fft.SetSize(n); }, "Invalid FFT size.");
    EXPECT_EQ(fft.GetSize(), 64);
    EXPECT_EQ(fft.GetOrder(), 6);
  }
}

TEST(FFT, TheSameSizeAgainAndTheTransformsAllocateNothing) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator";
  YFFT fft;
  fft.SetSize(1024);
  std::vector<float> data = RandomSamples(1024, 5);
  std::vector<float> unaligned(1025);
  // Counting starts once the buffers and the first SetSize have allocated; repeating the size has
  // to reuse what is there.
  AllocationCounter counter;
  fft.SetSize(1024);
  fft.Forward(data.data());
  fft.Inverse(data.data());
  fft.Forward(data.data(), unaligned.data() + 1);
  fft.Inverse(unaligned.data() + 1, data.data());
  EXPECT_EQ(counter.GetCount(), 0);
}

TEST(FFT, WithoutASizeTransformsLeaveTheBlock) {
  YFFT fft;
  std::vector<float> data{1.0f, 2.0f};
  fft.Forward(data.data());
  fft.Inverse(data.data());
  EXPECT_EQ(data, (std::vector<float>{1.0f, 2.0f}));
  fft.SetSize(2);
  // Free puts the object back to having no size, so a transform after it behaves as before the
  // first SetSize.
  fft.Free();
  EXPECT_EQ(fft.GetSize(), 0);
  fft.Forward(data.data());
  EXPECT_EQ(data, (std::vector<float>{1.0f, 2.0f}));
}

TEST(FFT, SwapExchangesSizesAndSettingsWithoutAllocating) {
  YFFT small;
  small.SetSize(64);
  small.SetNormalized(true);
  small.SetScale(0.5);
  YFFT large;
  large.SetSize(1024);
  const std::vector<float> input = RandomSamples(64, 9);
  std::vector<float> expected = input;
  // The result is taken from small before the swap. Afterwards large has to reproduce it bit for
  // bit, which needs everything the transform depends on to have moved together.
  small.Forward(expected.data());
  AllocationCounter counter;
  small.Swap(large);
  EXPECT_EQ(counter.GetCount(), 0);
  EXPECT_EQ(counter.GetFreeCount(), 0);
  EXPECT_EQ(small.GetSize(), 1024);
  EXPECT_EQ(small.GetOrder(), 10);
  EXPECT_FALSE(small.IsNormalized());
  EXPECT_EQ(small.GetScale(), 1.0);
  EXPECT_EQ(large.GetSize(), 64);
  EXPECT_EQ(large.GetOrder(), 6);
  EXPECT_TRUE(large.IsNormalized());
  EXPECT_EQ(large.GetScale(), 0.5);
  std::vector<float> swapped = input;
  large.Forward(swapped.data());
  EXPECT_EQ(swapped, expected);
}

}  // namespace
