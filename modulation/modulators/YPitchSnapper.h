#pragma once

#include <cstdint>

// Pulls a detected pitch towards the nearest note of a set of pitch classes: the correction fades
// in after each change of note and follows the deviation smoothly. Notes are numbers, 69 = 440 Hz
// and 12 per octave. Audio thread; allocates nothing.
class YPitchSnapper {
 public:
  // From the rate, Speed and Smoothness: the fade-in step per sample and the smoothing time.
  void UpdateCoefficients();
  // The enabled note nearest to x, ties to the side x lies on, within an octave; -1 for none or
  // for a note below 0.
  std::int32_t NearestEnabledNote(double x) const;
  // A new input note after n samples; Output is the corrected note. With n = 0 no time passes.
  void Process(double x, std::int32_t n);

  double Speed = 0.5;
  double Smoothness = 0.5;
  double SampleRate = 0.0;
  std::int32_t Target = -1;
  double Input = -1.0;
  double Output = -1.0;
  double Progress = 0.0;
  double ProgressStep = 0.0;
  double Deviation = 0.0;
  double SmoothingTime = 0.0;
  bool Enabled[12] = {true, true, true, true, true, true, true, true, true, true, true, true};
};
