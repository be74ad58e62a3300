#pragma once

#include <cstdint>

// How the modulation host's channel meters lay out their panels; the host owns one record.
struct YMeterDisplaySettings {
  // Layout flag bits.
  static constexpr std::uint8_t kHorizontal = 0x01;   // bars stacked, name left, readout right
  static constexpr std::uint8_t kReadout = 0x02;      // the single readout
  static constexpr std::uint8_t kBarReadouts = 0x04;  // a readout on each bar of a multichannel meter
  static constexpr std::uint8_t kReadoutUnit = 0x08;  // readouts show the unit

  std::uint8_t LayoutFlags = kReadout;
  // Bars built for a multichannel source.
  std::int32_t MaximumBars = 8;
  std::int32_t NameFont = 1;
  std::int32_t ReadoutFont = 0;
  std::int32_t ReadoutWidth = 40;
  // The name's width when the bars are stacked.
  std::int32_t NameWidth = 80;
};
