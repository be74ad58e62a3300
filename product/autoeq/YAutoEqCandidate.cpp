/*
 * Computes the filter shapes that the fitter compares with a curve. Build() designs a cascade for
 * a band type and BuildSection() a single section; both evaluate its magnitude on the grid with
 * AutoEqMagnitudes() and leave the rest to Finish(). That step derives the decibel response, the
 * transformed template and the margin from the magnitudes and the width stored before it.
 */
#include "product/autoeq/YAutoEqCandidate.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/BandWidth.h"
#include "dsp/filters/YFilterSection.h"
#include "foundation/math/Decibels.h"
#include "platform/vector/PlatformVector.h"
#include "product/pellary/PellaryBandType.h"
#include "product/pellary/YFilterCascade.h"

void AutoEqMagnitudes(const YFilterCascade& cascade, const YAutoEqExponentials* e, double* magnitudes) {
  AutoEqMagnitudes(cascade.GetSections(), cascade.GetCount(), e, magnitudes);
}

void AutoEqMagnitudes(const YFilterSectionDesign* sections, std::int32_t count, const YAutoEqExponentials* e,
                      double* magnitudes) {
  for (std::int32_t i = 0; i < kAutoEqPoints; ++i) {
    double m = 1.0;
    for (std::int32_t s = 0; s < count; ++s) {
      const YFilterSectionDesign& f = sections[s];
      const std::complex<double> numerator = f.b0 + f.b1 * e[i].z1 + f.b2 * e[i].z2;
      // The feedback coefficients are stored with their sign reversed, hence the subtractions.
      const std::complex<double> denominator = 1.0 - f.c1 * e[i].z1 - f.c2 * e[i].z2;
      m *= std::abs(numerator) / std::abs(denominator);
    }
    magnitudes[i] = m;
  }
}

void YAutoEqCandidate::Build(YFFT& fft, double rate, std::int32_t bandType, double q,
                             const YAutoEqExponentials* exponentials) {
  type = bandType;
  width = q;
  const FilterKind kind = KindOfBandType(bandType);
  gainKind = KindCarriesGain(kind);
  YFilterCascade cascade;
  cascade.Design(kind, kDesignGain, kDesignFrequency, rate, q, BandQToWidth(q), 1.0);
  double magnitudes[kAutoEqPoints];
  AutoEqMagnitudes(cascade, exponentials, magnitudes);
  Finish(fft, rate, magnitudes);
}

void YAutoEqCandidate::BuildSection(YFFT& fft, double rate, std::int32_t sectionType, double q,
                                    const YAutoEqExponentials* exponentials) {
  type = sectionType;
  width = q;
  gainKind = YFilterSection::CarriesGain(sectionType);
  YFilterSectionDesign section;
  section.Design(sectionType, kDesignGain, kDesignFrequency, rate, q);
  double magnitudes[kAutoEqPoints];
  AutoEqMagnitudes(&section, 1, exponentials, magnitudes);
  Finish(fft, rate, magnitudes);
}

void YAutoEqCandidate::Finish(YFFT& fft, double rate, const double* magnitudes) {
  // Reads the member, so callers must set width before this call.
  const double q = width;
  response.SetLength(kAutoEqPoints);
  float* r = response.GetData();
  double norm = 0.0;
  for (std::int32_t i = 0; i < kAutoEqPoints; ++i) {
    // The floor keeps the logarithm finite at a perfect null; 1e-15 gives −300 dB.
    const float m = std::max(static_cast<float>(magnitudes[i]), 1e-15f);
    r[i] = static_cast<float>(kDecibelsPerNeper) * std::log(m);
    norm += std::fabs(r[i]);
  }
  templateSpectrum.SetLength(2 * kAutoEqPoints);
  float* t = templateSpectrum.GetData();
  // A response of 0 dB throughout has norm 0 and gets an all-zero template instead of a division
  // by zero.
  const float scale = norm > 0.0 ? static_cast<float>(1.0 / norm) : 0.0f;
  for (std::int32_t i = 0; i < kAutoEqPoints; ++i) t[i] = r[i] * scale;
  // The zero half leaves room for shifts, so a correlation by FFT does not wrap one end of the
  // shape onto the other.
  platform::VectorSet(0.0f, t + kAutoEqPoints, kAutoEqPoints);
  fft.Forward(t);
  if (rate >= 50000.0) {
    margin = 512;
  } else {
    // Grid points from the middle up to q · 8000 + 200 Hz, at 1024 / 3 points per decade. Q 1
    // gives 8200 Hz and a margin of 379; from about Q 2.475 on, the reach is 20 kHz or more and is
    // held at 512. A negative reach becomes 0.
    const double reach = std::log10(q * 8000.0 + 200.0) * 341.3333333333333 - 956.0849051866389;
    margin = static_cast<std::int32_t>(std::clamp(std::trunc(reach), 0.0, 512.0));
  }
}
