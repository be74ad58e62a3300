/*
 * Configures the pitch tracker from the settings and names the pitch it finds. GetNote copies the
 * detector's pitch when the lock is free, otherwise falls back on its last copy, and splits the
 * result into nearest note, octave and deviation. ApplySettings carries changed settings into the
 * detector under the same lock.
 */
#include "modulation/tuner/YTuner.h"

#include <cmath>

#include "foundation/text/YFormatter.h"
#include "foundation/threads/YAdoptedLock.h"
#include "foundation/threads/YLocker.h"
#include "modulation/tuner/YTunerSettings.h"

namespace {

constexpr const char* kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

}  // namespace

YTuner::YTuner(const YTunerSettings& s) : settings(s) {
  SetOverlap(0.8);
  // Hands over the flag's address, so the settings record has to outlive the tracker's use of it.
  SetHighAccuracySource(&settings.highAccuracy);
  detector.averagingTime = settings.stabilization;
  detector.stabilization = 0.75;
  detector.levelThreshold = 0.001;
  detector.harmonicCount = 8;
  detector.minFrequency = settings.minFrequency;
  detector.maxFrequency = settings.maxFrequency;
  detector.mode = settings.pitchDetectionMode;
}

bool YTuner::GetNote(double& frequency, double& deviation, YString& text) {
  YLockable& lock = GetLock();
  if (lock.Lock(false, true)) {
    YAdoptedLock release(&lock);
    lastFrequency = detector.pitch;
    // Kept together with the pitch, so that a busy lock never pairs an old pitch with a new
    // reference.
    lastBaseFrequency = settings.baseFrequency;
  }
  frequency = lastFrequency;
  if (!(frequency > 0.0)) return false;
  // 1269 is note 69 plus 100 octaves, so that every audible note lies above 0.
  const double x = 12.0 * std::log2(frequency / lastBaseFrequency) + 1269.0;
  // Also stops infinities, and keeps the conversion to an integer below in range.
  if (!(std::fabs(x) < 1e9)) return false;
  // 445 Hz at a base of 440 gives x = 1269.196: note 1269, deviation 0.196, octave 105 - 101 = 4
  // and name index 9, so "A4".
  const double c = std::nearbyint(x);
  deviation = x - c;
  const auto note = static_cast<std::int64_t>(c);
  // Floor division, so that a pitch below the lowest octave still names its note.
  const std::int64_t octave = (note >= 0 ? note / 12 : (note - 11) / 12) - 101;
  text = YString::Literal(kNoteNames[note - (octave + 101) * 12]);
  text.Append(FormatInteger(octave, 10, 0, u' '));
  return true;
}

void YTuner::ApplySettings() {
  // YTunerEngine::ApplySettings holds this lock already, so it must allow re-entry.
  YLocker locker(&GetLock());
  detector.minFrequency = settings.minFrequency;
  detector.maxFrequency = settings.maxFrequency;
  detector.UpdateBinRange();
  if (std::fabs(settings.stabilization - detector.averagingTime) >= 1e-10) {
    detector.averagingTime = settings.stabilization;
    detector.UpdateAveragingCount();
  }
  detector.mode = settings.pitchDetectionMode;
  SetSampleRate(detector.sampleRate);
}
