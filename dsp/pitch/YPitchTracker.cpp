#include "dsp/pitch/YPitchTracker.h"

#include <cmath>

#include "foundation/math/Rounding.h"
#include "foundation/threads/YLocker.h"

YPitchTracker::YPitchTracker() { SetOverlap(0.5); }

void YPitchTracker::Setup() {
  YFFTBlockProcessor::Setup();
  if (detector.sampleRate >= 1.0) {
    detector.Setup(GetOverlapFraction(), detector.sampleRate, GetBlockSize());
    Reset();
  }
}

void YPitchTracker::SetOverlap(double fraction) {
  if (!(std::fabs(fraction - GetOverlapFraction()) >= 1e-10)) return;
  SetOverlapFraction(fraction);
  if (GetBlockSize() > 0) Setup();
}

void YPitchTracker::SetSampleRate(double rate) {
  YLocker locker(&lock);
  if (!(rate >= 1.0)) return;
  const bool high = highAccuracy == nullptr || *highAccuracy;
  const std::int32_t target = RoundToInt32(rate * (1.0 / 48000.0) * (high ? 4096.0 : 16384.0));
  std::int32_t n = target;
  if (target >= 3) {
    // The nearer of the powers of two around the target; a tie takes the smaller.
    std::int64_t p = 1;
    while (p < target) p <<= 1;
    n = static_cast<std::int32_t>(std::llabs(p - target) < std::llabs(p / 2 - target) ? p : p / 2);
  }
  if (n != GetBlockSize()) {
    const std::int32_t previous = GetBlockSize();
    SetBlockSize(n);
    try {
      Setup();
    } catch (...) {
      SetBlockSize(previous);
      throw;
    }
  }
  detector.Setup(GetOverlapFraction(), rate, n);
  Reset();
}

void YPitchTracker::OnBlock(std::int32_t length, const float* samples) {
  frameUsable = true;
  for (std::int32_t i = 0; i < length && frameUsable; ++i) frameUsable = std::isfinite(samples[i]);
  if (!frameUsable) return;
  if (detector.maxFrequency >= 5001.0) {
    detector.timeDomainValid = false;
    return;
  }
  const std::int32_t lag = detector.EstimatePeriod(length, samples);
  const std::int32_t bin = detector.fundamentalBin;
  // A lag of 2 names the Nyquist bin, which has no measured frequency and lies far above 500 Hz.
  const bool low = bin < 1 || (bin < detector.GetBinCount() && detector.GetBinFrequencies()[bin] < 500.0);
  if (low) {
    detector.timeDomainValid = lag > 0;
  } else {
    detector.timeDomainValid = false;
    detector.fundamentalBin = -1;
  }
}

void YPitchTracker::OnSpectrum(std::int32_t length, const float* spectrum) {
  if (!frameUsable) return;
  const std::int32_t endBin = detector.harmonicCount < 2 ? detector.maxBin : length / 2;
  if (detector.AnalyzeSpectrum(spectrum, detector.minBin, endBin)) detector.UpdatePitch();
}
