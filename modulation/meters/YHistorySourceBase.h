#pragma once

#include <cstdint>
#include <vector>

#include "modulation/meters/YMeterInput.h"

// The data source of a history graph: the audio thread sets an input value (a power), and each
// push on the GUI thread smooths it one pole and writes its mapped square root into a ring of
// 2 × rate entries, rate being the pushes per second. Only the inputs are shared with the audio
// thread (relaxed atomic); the rings belong to the GUI thread, which may resize them at any time.
class YHistorySourceBase : public YMeterInput {
 public:
  struct Channel {
    double Input = 0.0;
    double Current = 0.0;
    std::vector<float> Ring;
    std::int32_t Position = 0;
  };

  // The smoothing weights 1 − b and b with b = exp(−10 / rate), b = 0 for a rate that is not
  // positive or below 1e-9; rings of 2 × rate entries (at least one), filled with the start value.
  virtual void Setup(std::int32_t channels, double rate);
  // The currents become the start value and the inputs are cleared.
  virtual void Reset();
  // Fills the rings with the start value and rewinds them.
  virtual void Clear();
  // Smooths every channel's input and writes it into its ring.
  virtual void Push();
  // A ring that shrinks keeps its newest entries in order; one that grows starts over, filled with
  // the start value.
  virtual void Resize(std::int32_t length);

  // The value written into a ring for a smoothed magnitude; identity here.
  virtual float Map(double magnitude) const { return static_cast<float>(magnitude); }

  // Audio thread.
  void SetInput(std::int32_t channel, double power);
  double GetInput(std::int32_t channel) const;

  std::int32_t GetChannelCount() const { return static_cast<std::int32_t>(channels.size()); }
  const Channel& GetChannel(std::int32_t channel) const { return channels[channel]; }
  std::int32_t GetLength() const { return length; }

  double StartValue = 0.0;

 protected:
  // One channel at construction; Setup of a kind with more adds them.
  YHistorySourceBase() : channels(1) {}
  std::vector<Channel> channels;

 private:
  void ResizeRing(Channel& channel, std::int32_t newLength) const;

  double inputWeight = 1.0;
  double keepWeight = 0.0;
  std::int32_t length = 1;
};
