#pragma once

#include <complex>
#include <cstdint>

#include "dsp/fft/YFFT.h"
#include "dsp/primitives/AlignedFloats.h"

class YFilterCascade;
class YFilterSection;
class YFilterSectionDesign;

// The fitter's grid: 1024 log-spaced points from 20 Hz to 20 kHz, 1024 / 3 points to the decade.
inline constexpr std::int32_t kAutoEqPoints = 1024;

// e^(−jω) and e^(−2jω) at one grid point, ω = 2π f / rate.
struct YAutoEqExponentials {
  std::complex<double> z1;
  std::complex<double> z2;
};

// |H| of the sections in use of cascade, or of count sections in series, at every grid point.
void AutoEqMagnitudes(const YFilterCascade& cascade, const YAutoEqExponentials* exponentials, double* magnitudes);
void AutoEqMagnitudes(const YFilterSectionDesign* sections, std::int32_t count,
                      const YAutoEqExponentials* exponentials, double* magnitudes);
// An array of the larger records would be read with the wrong stride.
void AutoEqMagnitudes(const YFilterSection* sections, std::int32_t count, const YAutoEqExponentials* exponentials,
                      double* magnitudes) = delete;

// One shape of the fitter's library: a band type and width designed at −24 dB in the middle of the
// grid, with its response in dB, the FFT of that response for the correlation search, and how far
// above the middle the shape may be moved.
class YAutoEqCandidate {
 public:
  // The geometric middle of 20 Hz and 20 kHz, where every shape is designed.
  static constexpr double kDesignFrequency = 632.4555320336765;
  static constexpr double kDesignGain = -24.0;

  YAutoEqCandidate() = default;
  YAutoEqCandidate(const YAutoEqCandidate&) = delete;
  YAutoEqCandidate& operator=(const YAutoEqCandidate&) = delete;

  // fft has size 2048; it transforms the template in place here.
  void Build(YFFT& fft, double rate, std::int32_t type, double width, const YAutoEqExponentials* exponentials);
  // The shape of one filter section of section type 0 to 9, as the auto-equalizer builds its bands.
  void BuildSection(YFFT& fft, double rate, std::int32_t type, double width, const YAutoEqExponentials* exponentials);

  std::int32_t type = 0;
  double width = 0.0;
  bool gainKind = false;
  // 20 log10 max(|H|, 1e-15) at the grid points.
  AlignedFloats response;
  // The real FFT, in the packed order, of the response over its L1 norm followed by 1024 zeros.
  AlignedFloats templateSpectrum;
  std::int32_t margin = 0;

 private:
  // The response in dB, the template and the margin from |H| at the grid points.
  void Finish(YFFT& fft, double rate, const double* magnitudes);
};
