#pragma once

#include <cstdint>

#include "foundation/threads/RelaxedAccess.h"

class YDrawer;
class YLevelBar;

// One band set of a level bar. Its start and end are read from their links at the start of each
// paint, so they may point at levels the audio thread writes (read relaxed atomic); without a
// link the record's own value is used.
class YLevelBarRecord {
 public:
  virtual ~YLevelBarRecord() = default;
  virtual void Paint(YLevelBar& bar, YDrawer& drawer) = 0;
  void TakeValues() {
    Start = StartLink != nullptr ? RelaxedLoad(*StartLink) : OwnStart;
    End = EndLink != nullptr ? RelaxedLoad(*EndLink) : OwnEnd;
  }

  // Disabled records are neither refreshed nor painted.
  std::uint8_t Enabled = 1;
  double Start = 0.0;
  double End = 0.0;
  const double* StartLink = nullptr;
  const double* EndLink = nullptr;
  double OwnStart = 0.0;
  double OwnEnd = 0.0;

 protected:
  // The colour of a band: index 1 the bar's level colour, others the style colour; a tint with
  // alpha T replaces the colour channels and scales the alpha by (T + 1) / 256.
  static std::uint32_t BandColor(YLevelBar& bar, YDrawer& drawer, std::int32_t index, std::uint32_t tint);
};

// Below the threshold in the first colour, above it in the second.
class YTwoColorBarRecord : public YLevelBarRecord {
 public:
  void Paint(YLevelBar& bar, YDrawer& drawer) override;

  std::int32_t ColorIndex1 = 1;
  std::int32_t ColorIndex2 = 2;
  std::uint32_t Tint1 = 0x00FFFFFF;
  std::uint32_t Tint2 = 0x00FFFFFF;
  double Threshold = 0.5;
};

// Three colours split at two thresholds.
class YThreeColorBarRecord : public YLevelBarRecord {
 public:
  void Paint(YLevelBar& bar, YDrawer& drawer) override;

  std::int32_t ColorIndex1 = 1;
  std::int32_t ColorIndex2 = 1;
  std::int32_t ColorIndex3 = 2;
  std::uint32_t Tint1 = 0x00FFFFFF;
  std::uint32_t Tint2 = 0x00FFFFFF;
  std::uint32_t Tint3 = 0x00FFFFFF;
  double Threshold1 = 1.0 / 3.0;
  double Threshold2 = 2.0 / 3.0;
};
