#pragma once

#include <cstdint>

#include "dsp/fft/YFFTBlockProcessor.h"
#include "dsp/pitch/YPitchDetector.h"
#include "foundation/threads/YCriticalSection.h"

// The tuners' window for a rate: of the two powers of two around rint(rate / 48000 × lengthAt48k),
// the nearer (a tie takes the smaller); a target below 3 is taken as it is.
std::int32_t PitchWindowLength(double rate, std::int32_t lengthAt48k);

// A pitch estimate from a stream of samples: an overlapped FFT block processor whose frames drive
// a YPitchDetector. Low pitches get a time-domain period estimate that the spectral analysis
// refines; the rest go through the spectral peak search. Owners configure the detector, set the
// block size (or the sample rate, which picks it), feed samples through Process and read
// detector.pitch (Hz, −1 while there is none).
class YPitchTracker : public YFFTBlockProcessor {
 public:
  YPitchTracker();

  // The block processor's set-up, then the detector's at the block size when it has a sample rate.
  void Setup() override;
  // A new overlap (moved by 1e-10 or more) is stored and, with a block size, set up.
  void SetOverlap(double fraction);

  // The tuner's sizing: under the lock, for a rate of at least 1, the block size nearest to
  // rate / 48000 × 4096 (16384 without high accuracy) among the two powers of two around it,
  // then the detector's set-up at that rate. A size the FFT refuses raises and keeps the old one.
  void SetSampleRate(double rate);
  // The flag SetSampleRate reads for high accuracy; null reads as on.
  void SetHighAccuracySource(const bool* flag) { highAccuracy = flag; }
  // Held by SetSampleRate; the tuner takes it to read the pitch.
  YCriticalSection& GetLock() { return lock; }

  YPitchDetector detector;

 protected:
  void OnBlock(std::int32_t length, const float* samples) override;
  void OnSpectrum(std::int32_t length, const float* spectrum) override;

 private:
  YCriticalSection lock;
  const bool* highAccuracy = nullptr;
  // False for a frame holding a sample that is not finite: it is skipped whole.
  bool frameUsable = false;
};
