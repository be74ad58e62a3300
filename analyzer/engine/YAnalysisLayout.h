#pragma once

#include <cstdint>

#include "analyzer/engine/SpectrumReadBuffers.h"
#include "analyzer/spectrum/YLogSpectrum.h"
#include "dsp/fft/YFFT.h"
#include "dsp/primitives/AlignedFloats.h"
#include "foundation/signal/YSignalWindow.h"

// What an analysis layout sizes: the FFT, the window, the buffers of the feed and of the read-out,
// and the grids of the display spectrum and its super-resolution levels. A new layout is prepared
// aside, where it may allocate, and exchanged with the analyzer's under its locks, so the audio
// thread never waits behind an allocation.
class YAnalysisLayout {
 public:
  static constexpr std::int32_t kDisplayPoints = 1024;
  static constexpr std::int32_t kLevelCount = 5;
  static constexpr std::int32_t kLevelGridFirst[kLevelCount] = {613, 408, 203, 0, 0};
  static constexpr std::int32_t kLevelGridLast[kLevelCount] = {1023, 818, 613, 408, 203};

  // The values that decide a layout, worked out from the set-up's inputs.
  struct Shape {
    double rate = 0.0;
    std::int32_t decimation = 1;
    double analysisRate = 0.0;
    std::int32_t fftSize = 0;
    std::int32_t windowLength = 0;
    std::int32_t windowType = 0;
    double topFrequency = 0.0;
  };

  YAnalysisLayout() = default;
  YAnalysisLayout(const YAnalysisLayout&) = delete;
  YAnalysisLayout& operator=(const YAnalysisLayout&) = delete;

  // The shape for a rate, an FFT size n, the top of the display grid and a time resolution
  // (0 … 1, anything else as 0): above 100 kHz the rate is decimated to 50 kHz or more.
  static Shape ShapeOf(double rate, std::int32_t n, double topFrequency, double timeResolution,
                       std::int32_t windowType);
  // Whether this layout was prepared for shape.
  bool Has(const Shape& shape) const;
  // Builds everything for shape into this (unused) layout; raises "Invalid FFT size." or "Unknown
  // signal window type." and then must not be swapped in.
  void Prepare(const Shape& shape, double kaiserAttenuation);
  // Exchanges the whole layout with other; nothing is taken or freed.
  void Swap(YAnalysisLayout& other) noexcept;

  // What the layout was prepared for: its rates and the top of its grid; the FFT and the window
  // hold their own sizes.
  Shape shape;
  YFFT fft;
  YSignalWindow window;
  float windowGain = 0.0f;
  // The feed's: the windowed frame and then its transform, the magnitudes of it, and the half-band
  // output of one stretch.
  AlignedFloats fftBuffer;
  AlignedFloats magnitudes;
  AlignedFloats halfBandScratch;
  YLogSpectrum mainGrid;
  YLogSpectrum levelGrids[kLevelCount];

 protected:
  // The read-outs' own buffers: one set for the reading threads, one for the feeding thread's
  // listeners.
  YSpectrumReadBuffers readout;
  YSpectrumReadBuffers feedReadout;
};
