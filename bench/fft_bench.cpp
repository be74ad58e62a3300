/*
 * Times YFFT's forward and inverse real transforms against KissFFT and against a plain radix-2
 * transform, on the same noise at each size. The setup, one trial run and, where there is one, the
 * check of the results come before the timing, and a failed check aborts the program. The two
 * spectrum layouts differ: YFFT packs N floats with the real DC and Nyquist values in slots 0 and
 * 1 and then real and imaginary pairs, while the references use N/2 + 1 complex values. The
 * inverse cases therefore give each side the spectrum in its own layout.
 */
#include <benchmark/benchmark.h>
#include <kiss_fftr.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "bench/Noise.h"
#include "dsp/fft/YFFT.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The textbook reference: an iterative radix-2 complex FFT of N/2 points over the even and odd
// samples, with the split that turns it into the real spectrum of N samples.
class Radix2RealFFT {
 public:
  // n must be a power of two, at least 2. The tables are sized by the member m, so m has to stay
  // declared before them: members are initialised in the order of their declaration.
  explicit Radix2RealFFT(int n) : n(n), m(n / 2), z(m), twiddles(m / 2 + 1), split(m + 1), reversed(m) {
    for (int k = 0; k <= m / 2; ++k) twiddles[k] = std::polar(1.0f, static_cast<float>(-2.0 * kPi * k / m));
    // These factors step by half the angle of the twiddles, over n instead of m, up to split[m],
    // which is -1.
    for (int k = 0; k <= m; ++k) split[k] = std::polar(1.0f, static_cast<float>(-2.0 * kPi * k / n));
    int bits = 0;
    while ((1 << bits) < m) ++bits;
    // Builds the bit-reversed index of each slot. With m = 8 there are 3 bits, so 1 (001) goes to
    // 4 (100) and 6 (110) goes to 3 (011).
    for (int i = 0; i < m; ++i) {
      int r = 0;
      for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
      reversed[i] = r;
    }
  }

  // spectrum: N/2 + 1 complex values.
  void Forward(const float* x, std::complex<float>* spectrum) {
    // Packs two real samples into one complex value, even ones as real and odd ones as imaginary
    // parts, so N real samples need a transform of only N/2 points. Storing in bit-reversed order
    // lets Transform leave its result in natural order.
    for (int i = 0; i < m; ++i) z[reversed[i]] = {x[2 * i], x[2 * i + 1]};
    Transform(false);
    // Separates the spectra of the even and odd samples by the symmetry of real signals, then
    // joins them. The modulo makes k = 0 and k = m both use z[0]: with z[0] = r + i*s they give r
    // + s for DC and r - s for Nyquist.
    for (int k = 0; k <= m; ++k) {
      const std::complex<float> a = z[k % m];
      const std::complex<float> b = std::conj(z[(m - k) % m]);
      const std::complex<float> even = 0.5f * (a + b);
      const std::complex<float> odd = std::complex<float>(0.0f, -0.5f) * (a - b);
      spectrum[k] = even + split[k] * odd;
    }
  }

  // Undoes Forward, including the scaling, so the caller gets the samples back at their first
  // level. Needs all m + 1 values, as k = 0 reads spectrum[m], and leaves the spectrum unchanged.
  void Inverse(const std::complex<float>* spectrum, float* x) {
    std::vector<std::complex<float>>& w = scratch;
    w.resize(m);
    for (int k = 0; k < m; ++k) {
      const std::complex<float> a = spectrum[k];
      const std::complex<float> b = std::conj(spectrum[m - k]);
      const std::complex<float> even = 0.5f * (a + b);
      const std::complex<float> odd = 0.5f * (a - b) * std::conj(split[k]);
      w[k] = even + std::complex<float>(0.0f, 1.0f) * odd;
    }
    for (int i = 0; i < m; ++i) z[reversed[i]] = w[i];
    Transform(true);
    // Transform does not scale, so its m points need 1/m; the factors of 0.5 above account for the
    // rest of 1/N.
    const float scale = 1.0f / m;
    for (int i = 0; i < m; ++i) {
      x[2 * i] = z[i].real() * scale;
      x[2 * i + 1] = z[i].imag() * scale;
    }
  }

 private:
  // In-place butterflies over z, which must already be in bit-reversed order. The inverse differs
  // only in conjugated twiddles and is not scaled here.
  void Transform(bool inverse) {
    for (int length = 2; length <= m; length <<= 1) {
      const int half = length / 2;
      // The twiddle table is made for the full length m, so shorter stages skip through it. With m
      // = 8 and length = 4 the stride is 2, and j = 0, 1 read entries 0 and 2, that is 1 and -i.
      const int stride = m / length;
      for (int start = 0; start < m; start += length) {
        for (int j = 0; j < half; ++j) {
          const std::complex<float> t = inverse ? std::conj(twiddles[j * stride]) : twiddles[j * stride];
          const std::complex<float> u = z[start + j];
          const std::complex<float> v = z[start + j + half] * t;
          z[start + j] = u + v;
          z[start + j + half] = u - v;
        }
      }
    }
  }

  int n;
  int m;
  // Working buffer of both Forward and Inverse, so one object cannot serve two calls at once.
  std::vector<std::complex<float>> z;
  std::vector<std::complex<float>> twiddles;
  std::vector<std::complex<float>> split;
  std::vector<int> reversed;
  // Sized by the first Inverse; later calls reuse the storage.
  std::vector<std::complex<float>> scratch;
};

// The references must compute the same spectrum, or the comparison means nothing.
void CheckAgainst(const std::vector<float>& perm, const std::vector<std::complex<float>>& spectrum, const char* name) {
  const int n = static_cast<int>(perm.size());
  // DC and Nyquist are purely real and sit side by side in perm[0] and perm[1], so they are
  // compared apart from the pairs.
  double worst = std::fabs(perm[0] - spectrum[0].real()) + std::fabs(perm[1] - spectrum[n / 2].real());
  for (int k = 1; k < n / 2; ++k) {
    worst = std::max(worst, static_cast<double>(std::abs(std::complex<float>(perm[2 * k], perm[2 * k + 1]) - spectrum[k])));
  }
  // The bins of a noise spectrum grow with the square root of N, and so does the tolerance: about
  // 0.016 at N = 256 and 0.18 at N = 32768.
  if (worst > 1e-3 * std::sqrt(n)) {
    std::fprintf(stderr, "%s disagrees with YFFT at N = %d by %g\n", name, n, worst);
    std::abort();
  }
}

void ForwardAgainstKissFFT(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> x = Noise(n, 1);
  YFFT fft;
  fft.SetSize(n);
  std::vector<float> ours(n);
  kiss_fftr_cfg config = kiss_fftr_alloc(n, 0, nullptr, nullptr);
  std::vector<std::complex<float>> theirs(n / 2 + 1);
  // Both types are a pair of floats, real part first, so KissFFT can write straight into the
  // complex vector.
  auto* out = reinterpret_cast<kiss_fft_cpx*>(theirs.data());
  fft.Forward(x.data(), ours.data());
  kiss_fftr(config, x.data(), out);
  CheckAgainst(ours, theirs, "KissFFT");
  CompareWithReference(
      state, [&](int) { fft.Forward(x.data(), ours.data()); benchmark::DoNotOptimize(ours.data()); },
      [&](int) { kiss_fftr(config, x.data(), out); benchmark::DoNotOptimize(out); }, 1.0, 64);
  kiss_fftr_free(config);
}

void InverseAgainstKissFFT(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> x = Noise(n, 1);
  YFFT fft;
  fft.SetSize(n);
  fft.SetNormalized(true);
  std::vector<float> perm(n);
  fft.Forward(x.data(), perm.data());
  std::vector<float> ours(n);
  kiss_fftr_cfg config = kiss_fftr_alloc(n, 1, nullptr, nullptr);
  std::vector<std::complex<float>> spectrum(n / 2 + 1);
  // Unpacks YFFT's layout into the N/2 + 1 values kiss_fftri reads; assigning a plain float leaves
  // the imaginary part zero.
  spectrum[0] = perm[0];
  spectrum[n / 2] = perm[1];
  for (int k = 1; k < n / 2; ++k) spectrum[k] = {perm[2 * k], perm[2 * k + 1]};
  std::vector<float> theirs(n);
  const auto* in = reinterpret_cast<const kiss_fft_cpx*>(spectrum.data());
  // KissFFT leaves the division by N to its caller; ours divides, so the reference does too.
  const float scale = 1.0f / n;
  CompareWithReference(
      state, [&](int) { fft.Inverse(perm.data(), ours.data()); benchmark::DoNotOptimize(ours.data()); },
      [&](int) {
        kiss_fftri(config, in, theirs.data());
        for (float& v : theirs) v *= scale;
        benchmark::DoNotOptimize(theirs.data());
      },
      1.0, 64);
  kiss_fftr_free(config);
}

void ForwardAgainstRadix2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> x = Noise(n, 1);
  YFFT fft;
  fft.SetSize(n);
  std::vector<float> ours(n);
  Radix2RealFFT reference(n);
  std::vector<std::complex<float>> theirs(n / 2 + 1);
  fft.Forward(x.data(), ours.data());
  reference.Forward(x.data(), theirs.data());
  CheckAgainst(ours, theirs, "radix-2");
  CompareWithReference(
      state, [&](int) { fft.Forward(x.data(), ours.data()); benchmark::DoNotOptimize(ours.data()); },
      [&](int) { reference.Forward(x.data(), theirs.data()); benchmark::DoNotOptimize(theirs.data()); }, 1.0, 64);
}

void InverseAgainstRadix2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> x = Noise(n, 1);
  YFFT fft;
  fft.SetSize(n);
  fft.SetNormalized(true);
  Radix2RealFFT reference(n);
  std::vector<std::complex<float>> spectrum(n / 2 + 1);
  reference.Forward(x.data(), spectrum.data());
  std::vector<float> perm(n);
  fft.Forward(x.data(), perm.data());
  std::vector<float> ours(n);
  std::vector<float> theirs(n);
  reference.Inverse(spectrum.data(), theirs.data());
  // Tests the reference's own round trip: its inverse of its forward must return each input sample
  // within 1e-3.
  for (int i = 0; i < n; ++i) {
    if (std::fabs(theirs[i] - x[i]) > 1e-3f) {
      std::fprintf(stderr, "radix-2 inverse is wrong at N = %d\n", n);
      std::abort();
    }
  }
  CompareWithReference(
      state, [&](int) { fft.Inverse(perm.data(), ours.data()); benchmark::DoNotOptimize(ours.data()); },
      [&](int) { reference.Inverse(spectrum.data(), theirs.data()); benchmark::DoNotOptimize(theirs.data()); }, 1.0,
      64);
}

// Doubling from 256 to 32768 gives eight sizes, all powers of two as Radix2RealFFT requires.
BENCHMARK(ForwardAgainstKissFFT)->RangeMultiplier(2)->Range(256, 32768);
BENCHMARK(InverseAgainstKissFFT)->RangeMultiplier(2)->Range(256, 32768);
BENCHMARK(ForwardAgainstRadix2)->RangeMultiplier(2)->Range(256, 32768);
BENCHMARK(InverseAgainstRadix2)->RangeMultiplier(2)->Range(256, 32768);

}  // namespace
