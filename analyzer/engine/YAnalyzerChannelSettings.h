#pragma once

// What a channel analyses with: the analyzer fills one from its settings for each channel.
struct YAnalyzerChannelSettings {
  double averageLength = 0.0;    // seconds
  double overlapFraction = 0.0;  // 1 − 1 / 2^OverlapPow, in [0, 1)
  bool superResolution = false;
  bool logAveraging = false;
  bool kindEnabled[5] = {};
};
