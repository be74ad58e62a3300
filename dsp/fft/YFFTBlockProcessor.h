#pragma once

#include <cstdint>

#include "dsp/fft/YFFT.h"
#include "dsp/primitives/AlignedFloats.h"
#include "foundation/signal/YSignalWindow.h"

// Cuts a sample stream into blocks of N samples that overlap by H, windows every full block
// (Blackman, type 2), transforms it in place with the real FFT and hands each stage to the derived
// class: OnBlock with the raw block, OnWindowed with the windowed one, OnSpectrum with the Perm
// spectrum. Setup sizes everything, so streaming allocates nothing.
class YFFTBlockProcessor {
 public:
  YFFTBlockProcessor() = default;
  YFFTBlockProcessor(const YFFTBlockProcessor&) = delete;
  YFFTBlockProcessor& operator=(const YFFTBlockProcessor&) = delete;
  virtual ~YFFTBlockProcessor() = default;

  // Applies the block size and overlap set by the owner: the window at length N, H =
  // trunc(overlap × N) within 0 … N − 1, the blocks and the FFT sized to N. A block size that is
  // not a power of two from 2 on (other than 0, inactive) raises "Invalid FFT size." and changes
  // nothing.
  virtual void Setup();
  // Empties the blocks: the next block starts from the next sample fed.
  virtual void Reset();
  // Feeds count samples; every block completed calls the three stages. Does nothing until a
  // set-up has prepared the block size.
  void Process(const float* samples, int count);

  void SetBlockSize(std::int32_t n) { blockSize = n; }
  // The block size n applied by Setup; when the set-up raises, the previous size is kept.
  void SetupBlockSize(std::int32_t n);
  std::int32_t GetBlockSize() const { return blockSize; }
  // The overlap fraction, 0 to 1; applied by the next set-up.
  void SetOverlapFraction(double fraction) { overlapFraction = fraction; }
  double GetOverlapFraction() const { return overlapFraction; }
  std::int32_t GetOverlapSamples() const { return overlapSamples; }
  double GetOverlapRatio() const { return overlapRatio; }
  std::int32_t GetFillPosition() const { return fillPosition; }
  const YSignalWindow& GetWindow() const { return window; }

 protected:
  virtual void OnBlock(std::int32_t /*length*/, const float* /*samples*/) {}
  virtual void OnWindowed(std::int32_t /*length*/, const float* /*samples*/) {}
  virtual void OnSpectrum(std::int32_t /*length*/, const float* /*spectrum*/) {}

 private:
  std::int32_t blockSize = 0;
  double overlapFraction = 0.875;
  double overlapRatio = 0.0;
  double hopFraction = 0.0;
  std::int32_t overlapSamples = 0;
  AlignedFloats input;
  AlignedFloats work;
  std::int32_t fillPosition = 0;
  YSignalWindow window;
  YFFT fft;
};
