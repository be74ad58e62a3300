#pragma once

#include <cstdint>

struct YStoreContext;

// The stored settings of a level detector. Times are in seconds, levels linear amplitudes with 1.0 at
// full scale.
struct YLevelDetectorSettings {
  enum ReleaseTimeModes : std::int32_t { Manual, Automatic, AutomaticFast, Linear1, Linear2, Opto };
  enum StepModes : std::int32_t { Slowest, Slow, Medium, Fast, Fastest, Extreme, Custom, CustomLogarithmic };

  // Every field but SampleRate back to its initial value.
  void SetDefaults();
  // Two-way store of the 13 stored keys as attributes of the context's item. TrueHold starts true
  // but its stored default is false, so a tree without the key loads false.
  void Store(const YStoreContext& context);

  double SampleRate = 44100.0;  // set by the owner before Prepare; never stored
  double Attack = 0.001;
  double Floor = 0.0;  // the lowest envelope, active above 0.00001; never stored
  double Release = 0.01;  // the release time in Manual mode, the longest one in the others
  double ReleaseMin = 0.0;
  double AutoReleaseSpeed = 0.1;
  double Threshold = 0.3;  // divides growing from shrinking release times
  double RMSLength = 0.0;  // 0: no averaging
  double PeakHold = 0.0;   // 0: no hold
  bool TrueRMS = true;     // a running mean over a window, else a one-pole smoother
  bool TrueHold = true;    // an exact sliding maximum, else an exponential hold
  bool LimitLevel = false;
  std::int32_t ReleaseTimeMode = Manual;
  std::int32_t AttackMode = Fast;
  std::int32_t ReleaseMode = Fast;
};
