/*
 * Connects the block processor's frame callbacks to the detector and chooses the window size.
 * OnBlock must see a frame before OnSpectrum does, because it decides whether the frame is usable
 * and whether a time-domain estimate exists. OnSpectrum then analyses the frame and updates the
 * pitch. Changes of rate, overlap or size set the detector up again, which forgets the pitch.
 */
#include "dsp/pitch/YPitchTracker.h"

#include <cmath>

#include "foundation/math/Rounding.h"
#include "foundation/threads/YLocker.h"

std::int32_t PitchWindowLength(double rate, std::int32_t lengthAt48k) {
  const std::int32_t target = RoundToInt32(rate * (1.0 / 48000.0) * lengthAt48k);
  if (target < 3) return target;
  std::int64_t p = 1;
  while (p < target) p <<= 1;
  // At 44100 Hz a length of 4096 gives a target of 3763, nearer to 4096 than to 2048.
  return static_cast<std::int32_t>(std::llabs(p - target) < std::llabs(p / 2 - target) ? p : p / 2);
}

YPitchTracker::YPitchTracker() { SetOverlap(0.5); }

void YPitchTracker::Setup() {
  YFFTBlockProcessor::Setup();
  if (detector.sampleRate >= 1.0) {
    detector.Setup(GetOverlapFraction(), detector.sampleRate, GetBlockSize());
    Reset();
  }
}

void YPitchTracker::SetOverlap(double fraction) {
  // Negating the test also turns a NaN away.
  if (!(std::fabs(fraction - GetOverlapFraction()) >= 1e-10)) return;
  SetOverlapFraction(fraction);
  if (GetBlockSize() > 0) Setup();
}

void YPitchTracker::SetSampleRate(double rate) {
  YLocker locker(&lock);
  if (!(rate >= 1.0)) return;
  const bool high = highAccuracy == nullptr || *highAccuracy;
  const std::int32_t n = PitchWindowLength(rate, high ? 4096 : 16384);
  // The detector follows only once the block size is accepted, so an exception here leaves its
  // set-up alone.
  if (n != GetBlockSize()) SetupBlockSize(n);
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
  // Harmonic averaging reads frequencies above maxBin, so the full half spectrum is measured for
  // it.
  const std::int32_t endBin = detector.harmonicCount < 2 ? detector.maxBin : length / 2;
  if (detector.AnalyzeSpectrum(spectrum, detector.minBin, endBin)) detector.UpdatePitch();
}
