#pragma once

#include "dsp/pitch/YPitchTracker.h"
#include "foundation/text/YString.h"

class YTunerSettings;

// The single-note tuner: a pitch tracker configured for a played note, which reports the nearest
// note of the settings' pitch standard and the deviation from it. Audio is pushed under the
// tracker's lock; the reader only tries that lock and reports the last frequency it read while a
// push or a reconfiguration holds it.
class YTuner : public YPitchTracker {
 public:
  explicit YTuner(const YTunerSettings& settings);

  // Frequency (Hz), deviation from the nearest note (semitones, −0.5 to 0.5) and its name with the
  // octave ("A4"); false while no pitch is detected.
  bool GetNote(double& frequency, double& deviation, YString& text);

  // The settings' range, averaging time (when it moved by 1e-10 or more), mode and window, under
  // the lock.
  void ApplySettings();

 private:
  const YTunerSettings& settings;
  // What GetNote read last, for the times it finds the lock busy.
  double lastFrequency = -1.0;
  double lastBaseFrequency = 440.0;
};
