#pragma once

#include <cstdint>

#include "dsp/fft/YFFT.h"
#include "dsp/fir/YFIRFilterState.h"
#include "dsp/primitives/AlignedFloats.h"
#include "foundation/signal/YSignalWindow.h"

// A linear-phase FIR low-pass (a Kaiser-windowed sinc) and the overlap-add convolver that runs it
// on blocks of any size. The convolution works on FFT blocks of P = the power of two at or above
// 2 × length − 2 and hands out d = P / 2 samples per block, so the output lags the input by d
// samples plus the filter's own (length − 1) / 2. The filter, its FFT and its scratch are shared by
// every state that runs through it: Process calls on one filter must not overlap, and design and
// preparation happen off the audio thread.
class YFIRFilter {
 public:
  // The Kaiser window type of YSignalWindow.
  static constexpr std::int32_t kKaiserWindow = 8;
  // The longest filter the convolver's FFT can take.
  static constexpr std::int32_t kMaxLength = (1 << 23) + 1;

  YFIRFilter();
  YFIRFilter(const YFIRFilter&) = delete;
  YFIRFilter& operator=(const YFIRFilter&) = delete;

  // Windowed-sinc low-pass with its cutoff at cutoffHz for the rate rateHz. The length is made odd
  // and kept within 3 … kMaxLength; a positive transition width limits the taps that carry the
  // design to Kaiser's estimate for 180 dB (the others are 0). The taps are not normalised.
  void DesignLowPass(double cutoffHz, double rateHz, std::int32_t length, double transitionHz, bool applyWindow);
  // Resizes the taps; taps added at the end are 0.
  void SetLength(std::int32_t n);
  // Multiplies the effective central taps by a window of that type and length, symmetric about
  // the middle tap.
  void ApplyWindow(std::int32_t windowType);
  // Takes the current taps into the convolver: P, the kernel's spectrum and the block scratch.
  void PrepareConvolution();
  // Sizes a state for blocks of up to maxBlock samples, so that Process allocates nothing.
  void PrepareState(YFIRFilterState& state, std::int32_t maxBlock) const;

  // Filters n samples of the state's stream; in and out may be the same buffer. Silence while
  // the convolver is not prepared.
  void Process(YFIRFilterState& state, const float* in, float* out, std::int32_t n);

  const float* GetCoefficients() const { return coefficients.GetData(); }
  std::int32_t GetLength() const { return coefficients.GetLength(); }
  std::int32_t GetEffectiveLength() const { return effectiveLength; }
  std::int32_t GetFFTSize() const { return fftSize; }
  // The block delay d of the convolver.
  std::int32_t GetBlockDelay() const { return fftSize / 2; }
  // Samples from an input sample to the centre of its filtered response: d + (length − 1) / 2.
  std::int32_t GetLatency() const { return GetBlockDelay() + (GetLength() - 1) / 2; }
  YSignalWindow& GetWindow() { return window; }

 private:
  AlignedFloats coefficients;
  std::int32_t effectiveLength = 0;
  YSignalWindow window;
  std::int32_t fftSize = 0;
  AlignedFloats kernelSpectrum;
  AlignedFloats scratch;
  YFFT fft;
};
