#pragma once

#include <cstdint>

#include "dsp/fft/YFFT.h"
#include "dsp/primitives/AlignedFloats.h"
#include "foundation/containers/YAlignedBuffer.h"

// Finds the fundamental of a monophonic signal from the successive Perm spectra of an overlapped,
// windowed analysis that its owner feeds: the phase advance between frames gives every bin's true
// frequency, a peak search with octave and sub-harmonic checks (or the refinement of a
// time-domain estimate) picks the fundamental bin, a candidate must persist before it is
// reported, the harmonics that agree are averaged in, and a glide limit bounds how fast the
// reported pitch moves.
//
// The owner writes the settings below directly and then calls the matching update; it reads
// pitch, pitchBin, the magnitudes, the bin frequencies and maxMagnitude. Setup sizes every array
// and the autocorrelation transform, so analysing a frame allocates nothing.
class YPitchDetector {
 public:
  YPitchDetector();
  YPitchDetector(const YPitchDetector&) = delete;
  YPitchDetector& operator=(const YPitchDetector&) = delete;

  // Stores the three values, derives the hop, the phase advance of bin 1 and the bin width,
  // sizes the arrays to N/2 values (zeroed), forgets the pitch and the candidate, and runs the
  // three updates.
  void Setup(double newOverlap, double newSampleRate, std::int32_t newWindowLength);
  void UpdateBinRange();
  void UpdateAveragingCount();
  void UpdateStabilization();

  // Analyses one frame: phases, measured frequencies of the bins firstBin … endBin − 1 and
  // magnitudes. A spectrum holding a value that is not finite is not analysed (false): the phase
  // memory, the candidate and the pitch stay as they were.
  bool AnalyzeSpectrum(const float* spectrum, std::int32_t firstBin, std::int32_t endBin);
  // The period in samples of frameLength time-domain samples by their autocorrelation; sets
  // fundamentalBin = frameLength / period, or −1 (returned too) for a silent frame.
  std::int32_t EstimatePeriod(std::int32_t frameLength, const float* samples);
  // Chooses the fundamental of the analysed frame, confirms it and reports it.
  void UpdatePitch();
  std::int32_t FindFundamental();
  std::int32_t RefineFundamental(std::int32_t lowBin, std::int32_t highBin);
  void ReportPitch(std::int32_t bin);
  // Releases the arrays and the transform; every count and size becomes 0.
  void Free();

  const float* GetMagnitudes() const { return magnitudes.GetData(); }
  const float* GetPhases() const { return phases.GetData(); }
  const double* GetBinFrequencies() const { return binFrequencies.GetItems(); }
  // N/2 after a set-up.
  std::int32_t GetBinCount() const { return magnitudes.GetLength(); }

  std::int32_t windowLength = 0;
  double overlap = 0.875;
  double overlapFraction = 0.0;
  double hopFraction = 0.0;
  std::int32_t overlapSamples = 0;
  double sampleRate = 0.0;
  std::int32_t minBin = 0;
  std::int32_t maxBin = 0;
  double phaseAdvance = 0.0;
  double binWidth = 0.0;
  std::int32_t fundamentalBin = 0;
  bool timeDomainValid = false;
  float maxMagnitude = 0.0f;
  double candidateFrequency = 0.0;
  double averagingTime = 0.0;      // seconds a candidate must persist
  std::int32_t averagingCount = 0;  // the same in hops
  std::int32_t countdown = 0;
  double stabilization = 1.0;  // glide limit, 0 to 1; 1 switches it off
  double stabilizationStep = 0.0;
  bool stabilizationOn = false;
  std::int32_t mode = 0;  // 0 automatic, 1 spectral only, 2 plain maximum
  double levelThreshold = -1.0;
  double minFrequency = 20.0;
  double maxFrequency = 1000.0;
  std::int32_t pitchBin = -1;
  double pitch = -1.0;  // Hz; −1 until the first report
  std::int32_t harmonicCount = 0;
  std::int32_t productStages = 0;

 private:
  // Moves bin up or down the slope of the magnitudes to the nearest local maximum within
  // lowBin … high.
  std::int32_t Climb(std::int32_t bin, std::int32_t lowBin, std::int32_t high) const;

  YFFT fft;
  AlignedFloats autocorrelation;
  AlignedFloats magnitudes;
  AlignedFloats phases;
  AlignedFloats work;
  YAlignedBuffer<double> binFrequencies;
  YAlignedBuffer<double> previousPhases;
  YAlignedBuffer<double> harmonics;
};
