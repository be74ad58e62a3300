#pragma once

#include <cstdint>

#include "analyzer/engine/SpectrumAnalyzerSettings.h"
#include "analyzer/engine/YAnalysisLayout.h"
#include "dsp/filters/ButterworthQTable.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/primitives/AlignedFloats.h"
#include "foundation/threads/YCriticalSection.h"

class YAnalyzerChannel;

// The analysis machinery shared by every analyzer: the layout (FFT, window, grids and buffers),
// the filters of the pre-decimation and of the half-band stage, and the read-out, over the
// settings they run with. The feed and the
// read-outs have buffers of their own, so a read-out never races a feed; read-outs of the reading
// threads take turns under readLock, which the audio thread never takes (its listeners read with
// the feed's read-out buffers).
class YSpectrumAnalyzerBase : public YAnalysisLayout, public YSpectrumAnalyzerSettings {
 public:
  // Blocks are mixed and pre-decimated in chunks of this many samples.
  static constexpr std::int32_t kChunk = 1024;
  static constexpr std::int32_t kLevelBounds[kLevelCount + 1] = {1023, 818, 613, 408, 203, 0};
  // The decimation low-passes are 8th-order Butterworth: four sections.
  static constexpr std::int32_t kDecimationSections = 4;

  YSpectrumAnalyzerBase();
  YSpectrumAnalyzerBase(const YSpectrumAnalyzerBase&) = delete;
  YSpectrumAnalyzerBase& operator=(const YSpectrumAnalyzerBase&) = delete;
  virtual ~YSpectrumAnalyzerBase();

  // out = the 1024-point display spectrum (linear magnitudes on the main grid) of accumulator kind
  // of channel, deharmonized by amount; zeros when the kind is not kept.
  virtual void GetSpectrum(YAnalyzerChannel& channel, float* out, std::int32_t kind, double deharmonize);
  // A hook on a finished display spectrum.
  virtual void ApplyPrefiltering(float*) {}

  std::int32_t GetFFTSize() const { return fft.GetSize(); }

  double displayFloorDb = -120.0;
  YFilterSection decimationFilter[kDecimationSections];
  std::int32_t decimationSections = 4;
  YFilterSection halfBandFilter[kDecimationSections];
  std::int32_t halfBandSections = 4;
  bool spectrumInput = false;

 protected:
  // GetSpectrum into the given buffers. The channel's lock is taken only to copy each average out,
  // unless the caller holds it already (channelHeld).
  void ReadSpectrum(YAnalyzerChannel& channel, float* out, std::int32_t kind, double deharmonize,
                    YSpectrumReadBuffers& buffers, bool channelHeld);

  YCriticalSection readLock;
};
