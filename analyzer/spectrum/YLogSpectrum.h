#pragma once

#include <cstdint>

#include "dsp/primitives/AlignedFloats.h"

// A grid of log-spaced frequencies and where it falls on the bins of a real FFT of some size and
// rate. Below firstSparse the grid is denser than the bins (Map interpolates between bins); from
// there on every grid point spans more than a bin (Map combines the bins of its cell). Only the
// set-up calls allocate; Map grows its work array once to binLimit values.
class YLogSpectrum {
 public:
  YLogSpectrum() = default;
  YLogSpectrum(const YLogSpectrum&) = delete;
  YLogSpectrum& operator=(const YLogSpectrum&) = delete;
  YLogSpectrum(YLogSpectrum&&) noexcept = default;
  YLogSpectrum& operator=(YLogSpectrum&&) noexcept = default;

  // n frequencies from a to b, evenly spaced in log frequency; n = 1 is the single point a. Returns
  // whether the grid was rebuilt: not when n and both ends are as they were (within 1e-10), nor
  // for n ≤ 0, an end that is not finite, a ≤ 0 or b ≤ a (those keep the previous grid).
  bool SetFrequencyRange(std::int32_t n, double a, double b);
  // The grid, then its bin positions for an FFT of fftSize samples at rate; the positions are kept
  // when neither the grid nor the size nor the rate (within 1e-10) changed, and when the size is
  // below 2 or the rate not positive. Returns binLimit.
  std::int32_t Setup(std::int32_t fftSize, std::int32_t n, double rate, double a, double b);

  // dst = the grid's points of the fftSize / 2 bin magnitudes in src: in the dense region the
  // bins interpolated (in the log domain unless linearInterpolation, cubic around a peak), in the
  // sparse region the maximum (useMax) or the mean of the bins of each point's cell; 0 where a
  // cell is empty because the grid runs above the last bin.
  void Map(const float* src, float* dst, bool useMax, bool linearInterpolation);
  // The same in the caller's work array of at least binLimit floats, so read-outs on several
  // threads can share one grid.
  void Map(const float* src, float* dst, bool useMax, bool linearInterpolation, float* work) const;
  // Exchanges grids, positions and work with other; nothing is taken or freed.
  void Swap(YLogSpectrum& other) noexcept;

  const float* GetFrequencies() const { return frequencies.GetData(); }
  const float* GetBinPositions() const { return binPositions.GetData(); }
  std::int32_t GetCount() const { return n; }
  double GetLow() const { return low; }
  double GetHigh() const { return high; }
  double GetPointsPerDecade() const { return pointsPerDecade; }
  std::int32_t GetFirstSparse() const { return firstSparse; }
  std::int32_t GetBinLimit() const { return binLimit; }
  // How many leading bins Map reads.
  std::int32_t GetSourceLength() const;
  std::int32_t GetFFTSize() const { return fftSize; }
  double GetRate() const { return rate; }

 private:
  AlignedFloats frequencies;
  std::int32_t n = 0;
  double low = 0.0;
  double high = 0.0;
  double logLow = 0.0;
  double logHigh = 0.0;
  double pointsPerDecade = 0.0;
  AlignedFloats auxiliary;
  AlignedFloats binPositions;
  std::int32_t firstSparse = 0;
  std::int32_t binLimit = 0;
  AlignedFloats work;
  std::int32_t fftSize = 0;
  double rate = 0.0;
  // The grid changed since the bin positions were computed.
  bool gridChanged = false;
};
