#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "product/pellary/FilterKind.h"

// A band's cascade written out from the textbook, for comparison with the designed one: the list
// of sections a kind stands for, each evaluated as its analog prototype through the bilinear
// transform prewarped at its own frequency, so no coefficient of ours enters. PeakAnalog is not a
// bilinear design and has no entry here.
namespace textbook {

struct Section {
  int type;  // YFilterSection::Type
  double gain;
  double frequency;
  double q;
};
using Band = std::vector<Section>;

inline double Decibels(std::complex<double> h) { return 20.0 * std::log10(std::abs(h)); }

// The analog prototype at s = jΩ, Ω = tan(w/2) / tan(w0/2).
inline std::complex<double> Response(const Section& k, double frequency, double rate) {
  const double omega = std::tan(M_PI * frequency / rate) / std::tan(M_PI * k.frequency / rate);
  const std::complex<double> s(0.0, omega);
  const double a = std::pow(10.0, k.gain / 40.0);
  const double root = std::sqrt(a);
  const double q = k.q;
  switch (k.type) {
    case YFilterSection::Peak:
      return (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
    case YFilterSection::LowShelf:
      return a * (s * s + s * (root / q) + a) / (a * s * s + s * (root / q) + 1.0);
    case YFilterSection::HighShelf:
      return a * (a * s * s + s * (root / q) + 1.0) / (s * s + s * (root / q) + a);
    case YFilterSection::LowPass:
      return 1.0 / (s * s + s / q + 1.0);
    case YFilterSection::HighPass:
      return s * s / (s * s + s / q + 1.0);
    case YFilterSection::BandPass:
      return (s / q) / (s * s + s / q + 1.0);
    case YFilterSection::Notch:
      return (s * s + 1.0) / (s * s + s / q + 1.0);
    case YFilterSection::AllPass:
      return (s * s - s / q + 1.0) / (s * s + s / q + 1.0);
  }
  return std::nan("");
}

inline double MagnitudeDb(const Band& band, double frequency, double rate) {
  std::complex<double> h = 1.0;
  for (const Section& k : band) h *= Response(k, frequency, rate);
  return Decibels(h);
}

// The Qs of the N sections of a Butterworth filter of order 2N, highest first.
inline std::vector<double> ButterworthQs(int n) {
  std::vector<double> qs;
  for (int k = 1; k <= n; ++k) qs.push_back(1.0 / (2.0 * std::cos((2 * k - 1) * M_PI / (4.0 * n))));
  std::sort(qs.rbegin(), qs.rend());
  return qs;
}

inline bool CarriesGain(int type) { return type <= YFilterSection::HighShelf; }

// n sections of the Butterworth row sharing the gain (gain types only).
inline void AddGroup(Band& band, int type, double gain, double frequency, int n) {
  for (double q : ButterworthQs(n)) band.push_back({type, CarriesGain(type) ? gain / n : 0.0, frequency, q});
}

// steepness in sections of 12 dB/octave: below 1 one section of low Q; between rows, a gain type
// blends the two neighbouring groups by gain.
inline void AddSteepness(Band& band, int type, double gain, double frequency, double steepness) {
  const int n = static_cast<int>(std::trunc(steepness));
  const double fraction = steepness - n;
  if (n <= 0) {
    band.push_back({type, gain, frequency, 0.38 + fraction * (1.0 / std::sqrt(2.0) - 0.38)});
  } else if (n <= 9 && CarriesGain(type) && std::fabs(steepness - std::round(steepness)) > 1e-5) {
    AddGroup(band, type, gain * (1.0 - fraction), frequency, n);
    AddGroup(band, type, gain * fraction, frequency, n + 1);
  } else {
    AddGroup(band, type, gain, frequency, std::min(n, 10));
  }
}

inline void AddPass(Band& band, int type, double frequency, double q, double order) {
  const int n = std::clamp(static_cast<int>(std::round(order)), 0, 9) + 1;
  std::vector<double> qs = ButterworthQs(n);
  qs[0] *= q * std::sqrt(2.0);
  for (double k : qs) band.push_back({type, 0.0, frequency, k});
}

// Shelves one octave apart from `from` below half the rate, at most count, each of gain.
inline Band OctaveShelves(int type, double gain, double from, double rate, int count) {
  Band band;
  for (double f = from; static_cast<int>(band.size()) < count && (band.empty() || f < rate / 2.0); f *= 2.0) {
    band.push_back({type, gain, f, 1.0 / std::sqrt(2.0)});
  }
  return band;
}

// The band of a kind with gain G at F, Q q, width W and order.
inline Band Design(FilterKind kind, double G, double F, double R, double q, double W, double order) {
  using S = YFilterSection;
  const double E = std::pow(8.0, W) + 0.1;
  const double nyquist = R / 2.0 - 1.0;
  Band band;
  switch (kind) {
    case FilterKind::Peak:
      return {{S::Peak, G, F, q}};
    case FilterKind::BandShelfHO:
    case FilterKind::BandShelfOrderHO: {
      const double steepness =
          kind == FilterKind::BandShelfHO ? 10.0 * std::pow(1.0 - 0.7 * std::sqrt(W), 2.0) : order;
      AddSteepness(band, S::HighShelf, G, std::min(F / E, nyquist), steepness);
      AddSteepness(band, S::HighShelf, -G, std::min(F * E, nyquist), steepness);
      return band;
    }
    case FilterKind::LowShelfHO:
      AddSteepness(band, S::LowShelf, G, F, 10.0 * (1.0 - W) * (1.0 - W));
      return band;
    case FilterKind::HighShelfHO:
      AddSteepness(band, S::HighShelf, G, F, 10.0 * (1.0 - W) * (1.0 - W));
      return band;
    case FilterKind::LowSlope: {
      // G spread over the octaves from 10√2 Hz to F, one shelf per octave up to F.
      int count = 1;
      double lowest = F;
      while (lowest > 10.0) {
        lowest /= 2.0;
        ++count;
      }
      const double perOctave = G / std::log2(F / (10.0 * std::sqrt(2.0)));
      band = OctaveShelves(S::LowShelf, perOctave, lowest, R, count);
      if (F < 40.0) {
        const double reached = MagnitudeDb(band, 20.0, R);
        band = OctaveShelves(S::LowShelf, perOctave * G / reached, lowest, R, count);
      }
      return band;
    }
    case FilterKind::HighSlope: {
      int count = 0;
      for (double f = F; f < std::min(R / 2.0, 44000.0); f *= 2.0) ++count;
      count = std::max(count, 1);
      if (count == 1) return {{S::HighShelf, G, F, 1.0 / std::sqrt(2.0)}};
      const double perOctave = G / std::log2(20000.0 * std::sqrt(2.0) / F);
      band = OctaveShelves(S::HighShelf, perOctave, F, R, count);
      if (F > 10000.0) {
        const double reached = MagnitudeDb(band, 20000.0, R);
        band = OctaveShelves(S::HighShelf, perOctave * G / reached, F, R, count);
      }
      return band;
    }
    case FilterKind::LowShelf:
      return {{S::LowShelf, G, F, q}};
    case FilterKind::HighShelf:
      return {{S::HighShelf, G, F, q}};
    case FilterKind::LowPass:
      AddPass(band, S::LowPass, F, q, order);
      return band;
    case FilterKind::HighPass:
      AddPass(band, S::HighPass, F, q, order);
      return band;
    case FilterKind::BandPass:
      return {{S::BandPass, 0.0, F, q}};
    case FilterKind::Notch:
      return {{S::Notch, 0.0, F, q}};
    case FilterKind::AllPass:
      AddPass(band, S::AllPass, F, q, order);
      return band;
    default:
      return band;
  }
}

}  // namespace textbook
