/*
 * Works out the sizes an analysis needs from the sample rate and the user's settings, and builds
 * everything of those sizes in one object. ShapeOf turns the inputs into plain values, Has
 * compares them with what a layout holds, Prepare does the allocating, and Swap exchanges a
 * finished layout for the one in use.
 */
#include "analyzer/engine/YAnalysisLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/vector/PlatformVector.h"

YAnalysisLayout::Shape YAnalysisLayout::ShapeOf(double rate, std::int32_t n, double top, double t,
                                                std::int32_t windowType) {
  Shape s;
  s.rate = rate;
  if (rate > 100000.0) {
    // At 192000 Hz, d starts as 3 and becomes 4; 48000 Hz would fall below 50 kHz, so d halves to
    // 2 and the analysis runs at 96000 Hz.
    const std::int32_t r = static_cast<std::int32_t>(rate);
    std::int32_t d = r / 50000;
    if (r >= 150000) d = NextPowerOfTwo(d);
    s.decimation = rate / d >= 50000.0 ? d : d / 2;
  }
  s.analysisRate = rate / s.decimation;
  s.fftSize = n;
  // The shortest window is 20 ms, or n if that is less. With n = 4096 at 48000 Hz, e is 960; t = 0
  // gives 4096, t = 0.5 gives 1744 and t = 1 gives 960.
  const std::int32_t e = std::min(n, static_cast<std::int32_t>(s.analysisRate * 0.02));
  t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
  s.windowLength = std::clamp(e + static_cast<std::int32_t>((1.0 - t) * (1.0 - t) * (n - e)), e, n);
  s.windowType = windowType;
  s.topFrequency = top;
  return s;
}

bool YAnalysisLayout::Has(const Shape& s) const {
  return shape.rate == s.rate && shape.decimation == s.decimation && fft.GetSize() == s.fftSize &&
         window.GetLength() == s.windowLength && window.GetType() == s.windowType &&
         shape.topFrequency == s.topFrequency;
}

void YAnalysisLayout::Prepare(const Shape& s, double kaiserAttenuation) {
  const std::int32_t n = s.fftSize;
  fft.SetSize(n);
  window.SetKaiserAttenuation(kaiserAttenuation);
  window.Generate(s.windowLength, s.windowType, false);
  windowGain = window.GetSum() != 0.0f ? 1.0f / window.GetSum() : 0.0f;
  shape = s;
  fftBuffer.SetLength(n);
  magnitudes.SetLength(n / 2);
  platform::VectorSet(0.0f, magnitudes.GetData(), n / 2);
  halfBandScratch.SetLength(n);
  mainGrid.Setup(n, kDisplayPoints, s.analysisRate, 20.0, s.topFrequency);
  const float* f = mainGrid.GetFrequencies();
  for (std::int32_t level = 0; level < kLevelCount; ++level) {
    // The end frequencies are read from the main grid, so it must be set up first.
    levelGrids[level].Setup(n, kLevelGridLast[level] - kLevelGridFirst[level] + 1, s.analysisRate / (1 << level),
                            f[kLevelGridFirst[level]], f[kLevelGridLast[level]]);
  }
  std::int32_t work = mainGrid.GetBinLimit();
  for (const auto& grid : levelGrids) work = std::max(work, grid.GetBinLimit());
  readout.Size(n, work);
  feedReadout.Size(n, work);
}

void YAnalysisLayout::Swap(YAnalysisLayout& other) noexcept {
  std::swap(shape, other.shape);
  fft.Swap(other.fft);
  window.Swap(other.window);
  std::swap(windowGain, other.windowGain);
  fftBuffer.Swap(other.fftBuffer);
  magnitudes.Swap(other.magnitudes);
  halfBandScratch.Swap(other.halfBandScratch);
  mainGrid.Swap(other.mainGrid);
  for (std::int32_t level = 0; level < kLevelCount; ++level) levelGrids[level].Swap(other.levelGrids[level]);
  readout.Swap(other.readout);
  feedReadout.Swap(other.feedReadout);
}
