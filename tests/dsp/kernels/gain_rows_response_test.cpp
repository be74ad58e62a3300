// The gain sections' closed-form state-variable rows against the exact response: the filter the
// rows describe, evaluated in long double, against the section's bilinear design in long double,
// within 1e-4 dB (as the magnitude of the complex error relative to the exact response) over the
// equalizer's types, frequencies, Q and gains, their edges included, in every build there is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"

namespace gain_rows_response_test {

namespace {

using T = SimdKernelTable;
using S = KernelSlot;
using Complex = std::complex<long double>;

struct Design {
  int type;
  long double frequency, rate, q, factor;
};

std::ostream& operator<<(std::ostream& out, const Design& d) {
  return out << "type " << d.type << ", " << static_cast<double>(d.frequency) << " Hz at "
             << static_cast<double>(d.rate) << " Hz, Q " << static_cast<double>(d.q) << ", factor "
             << static_cast<double>(d.factor);
}

// The section's design in exact arithmetic (to long double): its numerator and denominator at z.
Complex ExactResponse(const Design& d, Complex z) {
  const long double w0 = 2.0L * std::numbers::pi_v<long double> * d.frequency / d.rate;
  const long double c = std::cos(w0);
  const long double al = std::sin(w0) / (2.0L * d.q);
  const long double a = d.factor;
  long double b[3], f[3];
  if (d.type == YFilterSection::Peak) {
    b[0] = 1 + al * a, b[1] = -2 * c, b[2] = 1 - al * a;
    f[0] = 1 + al / a, f[1] = -2 * c, f[2] = 1 - al / a;
  } else {
    // The high shelf is the low shelf with c turned round and the gain's factor outside.
    const long double s = d.type == YFilterSection::LowShelf ? 1.0L : -1.0L;
    const long double root = 2 * std::sqrt(a) * al;
    b[0] = a * ((a + 1) - s * (a - 1) * c + root), b[1] = s * 2 * a * ((a - 1) - s * (a + 1) * c);
    b[2] = a * ((a + 1) - s * (a - 1) * c - root);
    f[0] = (a + 1) + s * (a - 1) * c + root, f[1] = -s * 2 * ((a - 1) + s * (a + 1) * c);
    f[2] = (a + 1) + s * (a - 1) * c - root;
  }
  const Complex zi = 1.0L / z;
  return (b[0] + b[1] * zi + b[2] * zi * zi) / (f[0] + f[1] * zi + f[2] * zi * zi);
}

// The filter of one sample's six rows: memory s = [band, low], s' = T·s + b·x, y = d·x + c·s with
// T = [[r0, −r1], [r1, 1 − r2]], b = [r1, r2], d = r3, c = [r4, r5]; so H = d + c·(z − T)⁻¹·b.
Complex RowsResponse(const double (&r)[6], Complex z) {
  const long double t00 = r[0], t01 = -static_cast<long double>(r[1]), t10 = r[1], t11 = 1.0L - r[2];
  const Complex det = (z - t00) * (z - t11) - t01 * t10;
  const Complex band = ((z - t11) * static_cast<long double>(r[1]) + t01 * static_cast<long double>(r[2])) / det;
  const Complex low = (t10 * static_cast<long double>(r[1]) + (z - t00) * static_cast<long double>(r[2])) / det;
  return static_cast<long double>(r[3]) + static_cast<long double>(r[4]) * band + static_cast<long double>(r[5]) * low;
}

// The worst error over a grid of frequencies from 1 Hz to just below Nyquist, the centre among
// them, in decibels: 20·log10(1 + |H − exact| / |exact|).
double WorstErrorDecibels(const Design& d, const double (&rows)[6]) {
  std::vector<long double> frequencies = {d.frequency};
  for (int i = 0; i <= 200; ++i) frequencies.push_back(std::pow(0.499L * d.rate, i / 200.0L));
  long double worst = 0.0L;
  for (const long double f : frequencies) {
    const Complex z = std::polar(1.0L, 2.0L * std::numbers::pi_v<long double> * f / d.rate);
    const Complex exact = ExactResponse(d, z);
    worst = std::max(worst, std::abs(RowsResponse(rows, z) - exact) / std::abs(exact));
  }
  return static_cast<double>(20.0L * std::log10(1.0L + worst));
}

TEST(GainRowsResponse, StayWithinATenThousandthOfADecibelOfTheExactDesign) {
  struct Build {
    KernelBuild build;
    int level;
  };
  std::vector<Build> builds = {{KernelBuild::Sse2, 7}};
  if (HostCPULevel() >= 8) builds.push_back({KernelBuild::Avx2, 8});
  // Frequencies from 2 Hz to just below Nyquist; Q from very broad to a resonance of 100; the
  // factors of gains from −48 to +48 dB (the dynamic bands' whole range), 0 dB among them.
  const long double frequencies[][2] = {{2.0L, 48000.0L},  {20.0L, 192000.0L}, {100.0L, 44100.0L}, {1000.0L, 48000.0L},
                                        {8000.0L, 96000.0L}, {16000.0L, 44100.0L}, {23900.0L, 48000.0L}};
  const long double qs[] = {0.025L, 0.1L, 0.7071L, 4.0L, 40.0L, 100.0L};
  const long double decibels[] = {-48.0L, -24.0L, -6.0L, -0.01L, 0.0L, 0.01L, 3.0L, 12.0L, 48.0L};
  for (const Build& build : builds) {
    auto* const kernel = T::Slot<S::StateVariableGainRows>::Candidate(build.build);
    ASSERT_NE(kernel, nullptr);
    double worst = 0.0;
    for (const int type : {YFilterSection::Peak, YFilterSection::LowShelf, YFilterSection::HighShelf}) {
      for (const auto& [frequency, rate] : frequencies) {
        for (const long double q : qs) {
          YFilterSection section;
          section.Design(type, 0.0, static_cast<double>(frequency), static_cast<double>(rate), static_cast<double>(q));
          std::vector<double> factors;
          for (const long double db : decibels) factors.push_back(static_cast<double>(std::pow(10.0L, db / 40.0L)));
          const int count = static_cast<int>(factors.size());
          std::vector<double> rows(6 * factors.size());
          ASSERT_EQ(kernel(&section, factors.data(), count, rows.data()), 1);
          for (int j = 0; j < count; ++j) {
            const double one[6] = {rows[j], rows[count + j], rows[2 * count + j], rows[3 * count + j],
                                   rows[4 * count + j], rows[5 * count + j]};
            // The reference takes the factor the kernel was given, so only the rows' arithmetic counts.
            const Design d{type, frequency, rate, q, factors[j]};
            const double error = WorstErrorDecibels(d, one);
            worst = std::max(worst, error);
            EXPECT_LE(error, 1e-4) << d << " at level " << build.level;
          }
        }
      }
    }
    std::printf("level %d: worst response error %.3g dB\n", build.level, worst);
  }
}

}  // namespace

}  // namespace gain_rows_response_test
