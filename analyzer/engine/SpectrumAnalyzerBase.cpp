#include "analyzer/engine/SpectrumAnalyzerBase.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analyzer/engine/Deharmonize.h"
#include "analyzer/engine/YAnalyzerChannel.h"
#include "analyzer/engine/SpectrumAccumulator.h"
#include "analyzer/spectrum/ExpInPlace.h"
#include "foundation/threads/YLocker.h"
#include "platform/vector/PlatformVector.h"

namespace {

// The log-domain lift of level L of the blend, L × this, makes up for the finer levels' lower
// magnitudes of noise.
constexpr float kLevelLift = 0.3162277638912201f;

// x[first .. last] *= start, start + step, … with the gain kept in double.
void Ramp(float* x, std::int32_t first, std::int32_t last, double start, float step) {
  double g = start;
  for (std::int32_t p = first; p <= last; ++p) {
    x[p] = static_cast<float>(x[p] * g);
    g += step;
  }
}

}  // namespace

YSpectrumAnalyzerBase::YSpectrumAnalyzerBase() {
  window.SetKaiserAttenuation(170.0);
  window.Generate(0, 2, false);
  // The half-band stage works at a normalised rate, so one design serves every layout.
  for (std::int32_t k = 0; k < kDecimationSections; ++k) {
    halfBandFilter[k].Design(YFilterSection::LowPass, 0.0, 1.0, 4.0, ButterworthQTable[kDecimationSections - 1][k]);
  }
  YFilterSection::PrepareCascade(halfBandFilter, halfBandSections);
}

YSpectrumAnalyzerBase::~YSpectrumAnalyzerBase() = default;

void YSpectrumAnalyzerBase::GetSpectrum(YAnalyzerChannel& channel, float* out, std::int32_t kind,
                                        double deharmonize) {
  YLocker reading(&readLock);
  ReadSpectrum(channel, out, kind, deharmonize, readout, false);
}

void YSpectrumAnalyzerBase::ReadSpectrum(YAnalyzerChannel& channel, float* out, std::int32_t kind, double deharmonize,
                                         YSpectrumReadBuffers& buffers, bool channelHeld) {
  const std::int32_t n = fft.GetSize() / 2;
  if (kind < 0 || kind >= YAnalyzerChannel::kKindCount || n < 1 || buffers.magnitudes.GetLength() < n) {
    platform::VectorSet(0.0f, out, kDisplayPoints);
    return;
  }
  float* m = buffers.magnitudes.GetData();
  float* work = buffers.work.GetData();
  // Deharmonizing reads every bin; the grid alone only the bins below its top.
  const bool allBins = deharmonize > 1e-10;
  // The channel is held only to copy an average out: the feed defers its samples while it is.
  bool superResolution = false;
  auto copy = [&](std::int32_t level, bool& logAveraging) {
    std::optional<YLocker> locker;
    if (!channelHeld) locker.emplace(&channel.lock);
    superResolution = channel.superResolution;
    logAveraging = channel.logAveraging;
    YSpectrumAccumulator* a = level < 0 ? nullptr : channel.GetAccumulator(level, kind);
    if (a == nullptr || a->GetBinCount() != n) return false;
    a->Read(m);
    return true;
  };
  auto readLevel = [&](std::int32_t level, const YLogSpectrum& grid) {
    bool logAveraging = false;
    if (!copy(level, logAveraging)) return false;
    const std::int32_t used = allBins ? n : std::min(n, grid.GetSourceLength());
    if (logAveraging) {
      ExpInPlace(m, used);
    } else {
      // Linear accumulators read their empty value and floor (−23…, −400) and a decayed peak
      // below 0 as they are: as magnitudes those are silence, not a logarithm's NaN.
      platform::VectorThresholdBelowInPlace(m, used, 0.0f);
    }
    Deharmonize(m, n, deharmonize, buffers.copy.GetData());
    return true;
  };
  bool unused = false;
  copy(-1, unused);
  if (!superResolution) {
    if (!readLevel(0, mainGrid)) {
      platform::VectorSet(0.0f, out, kDisplayPoints);
      return;
    }
    mainGrid.Map(m, out, true, false, work);
    return;
  }
  platform::VectorSet(0.0f, out, kDisplayPoints);
  float* t = buffers.blend.GetData();
  const std::int32_t* b = kLevelBounds;
  for (std::int32_t i = 0; i < kLevelCount; ++i) {
    const std::int32_t first = kLevelGridFirst[i];
    const std::int32_t last = kLevelGridLast[i];
    // Only the level's own stretch is blended (its ramps lie inside it), so only that is worked.
    platform::VectorSet(0.0f, t + first, last - first + 1);
    if (readLevel(i, levelGrids[i])) levelGrids[i].Map(m, t + first, true, false, work);
    for (std::int32_t p = first; p <= last; ++p) t[p] = std::log(std::max(t[p], 1e-10f));
    if (i > 0) {
      const float lift = static_cast<float>(i) * kLevelLift;
      for (std::int32_t p = first; p <= last; ++p) t[p] += lift;
    }
    if (i <= 3) {
      const std::int32_t w = b[i + 1] - b[i + 2] + 1;
      Ramp(t, b[i + 2], b[i + 1], 0.0, 1.0f / static_cast<float>(w));
    }
    if (i >= 1) {
      const std::int32_t w = b[i] - b[i + 1] + 1;
      Ramp(t, b[i + 1], b[i], 1.0, -1.0f / static_cast<float>(w));
    }
    for (std::int32_t p = first; p <= last; ++p) out[p] += t[p];
  }
  ExpInPlace(out, kDisplayPoints);
}
