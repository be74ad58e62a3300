#pragma once

#include <array>
#include <cstdint>

#include "modulation/meters/YMeterInput.h"

// The data source of a level meter: per channel the largest value so far, a decaying level (a
// power, x²) and a held value. The audio thread writes them, the meters display reads them on the
// GUI thread: every shared field is accessed relaxed atomic, so a reader sees whole values.
class YMeterSource : public YMeterInput {
 public:
  static constexpr std::int32_t kChannels = 8;
  // The level falls by this factor, e^(−1/256), per sample.
  static constexpr double kDecay = 0.9961013694701175;

  struct Channel {
    double Maximum = 0.0;
    double Level = 0.0;
    double Decay = kDecay;
    double Complement = 1.0 - kDecay;
    double Held = 0.0;
    std::int32_t HoldCounter = 0;
    // Samples a held value stays unless a larger one comes; 0 holds nothing.
    std::int32_t HoldLength = 0;
  };

  // One value x standing for count samples: the maximum and the held value follow it, the level
  // becomes the larger of x² and the decayed level. A channel beyond the source or a value that is
  // not a number changes nothing.
  void AddValue(std::int32_t channel, double x, std::int32_t count);
  // The block's largest magnitude, for count samples.
  void AddBlock(std::int32_t channel, const float* samples, std::int32_t count) override;
  void AddChannels(const float* const* channels, std::int32_t count, std::int32_t channelCount) override;

  // The display's mappings of a value: to a bar position, and against the display's range R.
  // Identity here.
  virtual double ToBarPosition(double x) const { return x; }
  virtual double ToRangePosition(double x, std::int32_t) const { return x; }

  double GetMaximum(std::int32_t channel) const;
  double GetLevel(std::int32_t channel) const;
  double GetHeld(std::int32_t channel) const;
  void ResetMaximum(std::int32_t channel);
  void SetHoldLength(std::int32_t channel, std::int32_t samples);

 private:
  static bool IsChannel(std::int32_t channel) { return channel >= 0 && channel < kChannels; }

  std::array<Channel, kChannels> channels;
};
