#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analyzer/spectrum/YLogSpectrum.h"
#include "dsp/fft/YFFT.h"
#include "dsp/primitives/AlignedFloats.h"
#include "product/autoeq/YAutoEqBand.h"
#include "product/autoeq/YAutoEqCandidate.h"

// The band fitter: a library of precomputed band shapes, one per band type and width, and a greedy
// least-squares pursuit that fits them one at a time to a correction curve in dB on the 1024-point
// grid, designing each chosen band and subtracting its real response before the next pass.
class YAutoEqFilterLibrary {
 public:
  static constexpr std::int32_t kCandidateCount = 472;
  static constexpr std::int32_t kTypeCount = 14;
  // The shapes of single filter sections, section types 0 to 9 (the all-pass has no shape).
  static constexpr std::int32_t kSectionCandidateCount = 276;
  static constexpr std::int32_t kSectionTypeCount = 10;
  static constexpr std::int32_t kAlgorithmSearch = 0;
  static constexpr std::int32_t kAlgorithmCorrelation = 1;
  // How far the polish of a matched band looks: candidates of its type, and grid points.
  static constexpr std::int32_t kPolishWidths = 3;
  static constexpr std::int32_t kPolishPoints = 2;

  YAutoEqFilterLibrary();
  YAutoEqFilterLibrary(const YAutoEqFilterLibrary&) = delete;
  YAutoEqFilterLibrary& operator=(const YAutoEqFilterLibrary&) = delete;

  // Builds the candidates for rate unless they were built for it (within 1e-10). A rate that is
  // not positive and finite leaves the library empty, so a fit then fails.
  void Build(double rate);
  // The same with the shapes of single filter sections; the library holds one kind at a time.
  void BuildSections(double rate);
  // Frees the candidates, the grid and the FFT's buffers.
  void Clear();

  // Appends up to maxBands fitted bands; the curve ends as what is left after all but the last of
  // them. algorithm 0 searches every shift, 1 locates the shift by one FFT convolution per
  // candidate. Raises "Invalid source data. Please perform analysis." when no candidate fits (an
  // empty library, a curve that is not finite); bands of earlier passes stay appended.
  void Fit(float* curve, double rate, std::vector<YAutoEqBand>& bands, std::int32_t maxBands, bool allowGainless,
           std::int32_t algorithm, double maxWidth);
  // Fit over the section shapes: band types are section types, and each placed band is subtracted
  // as the one section the auto-equalizer designs for it.
  void FitSections(float* curve, double rate, std::vector<YAutoEqBand>& bands, std::int32_t maxBands,
                   bool allowGainless, std::int32_t algorithm, double maxWidth);

  // The least-squares match of the candidate's shape moved to every shift from −margin to 511 in
  // steps of step, the gain scale limited to lower … upper: *index = the grid index of the shape's
  // middle at the best shift, *scale its gain scale; returns the smallest error (3.4e38 when none
  // is finite). errorsByShift, when given, receives the error at shift s at [s + 512].
  double MatchBySearch(const YAutoEqCandidate& candidate, const float* curve, double lower, double upper,
                       std::int32_t step, std::int32_t* index, double* scale, double* errorsByShift = nullptr) const;
  // The same for the one shift the peak of the convolution of curveSpectrum (the FFT of the curve
  // padded with 512 zeros on each side) with the candidate's template points at.
  double MatchByCorrelation(const YAutoEqCandidate& candidate, const float* curve, const float* curveSpectrum,
                            double lower, double upper, std::int32_t* index, double* scale);
  // The error of the shape at one shift, as both searches compute it.
  static double MatchAtShift(const YAutoEqCandidate& candidate, const float* curve, double lower, double upper,
                             std::int32_t shift, double* scale);

  // Moves the band's gain (within ±24 dB) until its real response is the best scaled copy of
  // itself for the curve; returns the squared error of that response (3.4e38 when it is not finite,
  // the gain then as it was). magnitudes is scratch.
  double RefineGain(const float* curve, YAutoEqBand& band, double rate, double* magnitudes);
  // The band of candidate matched at grid index, with the gain, width (among the type's
  // neighbouring candidates, within the width limit) and position (within two points) whose real
  // response fits the curve best.
  void Polish(const float* curve, std::int32_t candidate, std::int32_t index, YAutoEqBand& band, double rate,
              double widthLimit);
  // |H| of a band of the type designed at gain and frequency for rate, at every grid point: a
  // band-type cascade, or one section of the section type while the library holds sections.
  void BandMagnitudes(std::int32_t type, double gain, double frequency, double rate, double q, double* magnitudes);

  std::int32_t GetCount() const { return static_cast<std::int32_t>(candidates.size()); }
  const YAutoEqCandidate& GetCandidate(std::int32_t i) const { return *candidates[static_cast<std::size_t>(i)]; }
  const float* GetGrid() const { return grid.GetFrequencies(); }
  double GetBuiltRate() const { return builtRate; }
  bool HoldsSections() const { return sectionShapes; }
  YFFT& GetFFT() { return fft; }

 private:
  // Whether the library must be built again for the rate and kind; if so, empties it and makes the
  // grid, the exponentials and the FFT for the rate (false for a rate that is not positive and finite).
  bool Rebuilds(double rate, bool sections);
  // The passes of both fits over the shapes the library holds.
  void FitPasses(float* curve, double rate, std::vector<YAutoEqBand>& bands, std::int32_t maxBands,
                 bool allowGainless, std::int32_t algorithm, double maxWidth);

  YLogSpectrum grid;
  std::vector<YAutoEqExponentials> exponentials;
  std::vector<std::unique_ptr<YAutoEqCandidate>> candidates;
  double builtRate = 0.0;
  bool sectionShapes = false;
  YFFT fft;
  AlignedFloats curveSpectrum;
  AlignedFloats product;
};
