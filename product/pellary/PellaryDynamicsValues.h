#pragma once

// The dynamics' numbers that a band's host parameters stand for, at their reset values: the
// parameters hold a copy of their own until they are bound to a band's.
struct PellaryDynamicsValues {
  double Depth = 0.0;  // dB
  double Attack = 0.0;
  double Release = 0.0;
  double RMSLength = 0.002;
  double PeakHold = 0.002;
  double Threshold = 0.0;
  double LevelGain = 0.0;  // dB
  double LinkChannels = 1.0;
  double DetectorDelay = 0.0;  // seconds
  double Transient = 0.0;
};

// The longest of the detector's times, in seconds: the top of each one's host parameter, and what a
// load keeps of a stored time (the detector windows are made as long as these times).
struct PellaryLongestDetectorTimes {
  static constexpr double Attack = 1.0;
  static constexpr double Release = 10.0;
  static constexpr double RMSLength = 1.0;
  static constexpr double PeakHold = 1.0;
  static constexpr double DetectorDelay = 1.0;
};
