#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/fft/YFFTBlockProcessor.h"
#include "foundation/threads/YCriticalSection.h"
#include "modulation/tuner/YTunerDetector.h"
#include "modulation/tuner/YTunerSettings.h"

// The string tuner: on overlapped windows of the audio it checks each of the settings' eight
// strings at once, by matching its harmonics against the window's spectral peaks, and reports for
// each whether it sounds and how far it is from its note.
//
// Its lock is held while audio is pushed (the feed only tries it) and by every reconfiguration,
// which also reads the settings; the results are relaxed atomics that the display reads without it.
class YPolyTuner : public YFFTBlockProcessor {
 public:
  static constexpr std::int32_t kStringCount = YTunerSettings::kStringCount;
  static constexpr std::int32_t kMaxPeaks = 256;

  explicit YPolyTuner(const YTunerSettings& settings);

  // The window for the rate (16384 samples at 48 kHz), the block processing and the detector set up
  // and cleared, under the lock. A rate below 1 changes nothing.
  void SetSampleRate(double rate);
  // Each string's frequency from its note and the base frequency (−1 for a slot without a note),
  // under the lock.
  void UpdateFrequencies();

  YLockable& GetLock() { return lock; }
  double GetSampleRate() const { return sampleRate; }
  // Under the lock, or on the thread that updates the frequencies.
  double GetStringFrequency(std::int32_t slot) const { return stringFrequencies[slot]; }
  bool IsDetected(std::int32_t slot) const { return detected[slot].load(std::memory_order_relaxed); }
  // Semitones from the string's note, as the latest window that found it measured.
  double GetDeviation(std::int32_t slot) const { return deviations[slot].load(std::memory_order_relaxed); }

  YTunerDetector detector;

 protected:
  void OnSpectrum(std::int32_t length, const float* spectrum) override;

 private:
  struct Peak {
    double frequency;
    double strength;  // relative to the strongest peak, at least 1e-10
    bool claimed;
  };
  // The best match of one string: the peak list index of each harmonic (from 1).
  struct Match {
    std::int32_t peaks[YTunerSettings::kMaxHarmonicCount];
  };

  void AnalyzeWindow(const float* spectrum);
  void ClearDetected();
  // The best candidate for a string of frequency h anchored on harmonic anchor of harmonics, with
  // claimed anchors tried or not; false when none matches every harmonic.
  bool FindCandidate(double h, std::int32_t anchor, std::int32_t harmonics, bool claimedAnchors, Match& best) const;
  // The list index nearest to the frequency, a claimed entry's distance counted twice, and that
  // distance.
  std::int32_t Nearest(double frequency, double& distance) const;

  YCriticalSection lock;
  double sampleRate = 0.0;
  const YTunerSettings& settings;
  double stringFrequencies[kStringCount] = {};
  std::atomic<double> deviations[kStringCount] = {};
  std::atomic<bool> detected[kStringCount] = {};
  Peak peakList[kMaxPeaks] = {};
  std::int32_t peakCount = 0;
};
