#pragma once

#include <cstdint>

// A band meter of the editor, fed by the audio thread at every block for the metered band filter:
// the level meter shows the detected level, the gain meter the range of the dynamic gain in dB
// (its value the lowest, its upper value the highest gain of the block). Channels are the shown
// ones, from 0. The meter keeps what it shows safe for the editor's thread to read.
class PellaryBandMeter {
 public:
  virtual ~PellaryBandMeter() = default;
  virtual void SetValue(std::int32_t channel, float value, std::int32_t samples) = 0;
  virtual void SetUpperValue(std::int32_t channel, float value, std::int32_t samples) = 0;
};
