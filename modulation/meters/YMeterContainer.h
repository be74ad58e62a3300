#pragma once

#include <cstdint>
#include <memory>

class YMeterInput;
class YMeterView;

// What a meter feed is added to: the meters display, which takes over the feed's source and
// display objects, shows them and deletes them. Declared here, implemented by the GUI.
class YMeterContainer {
 public:
  virtual ~YMeterContainer() = default;
  virtual void AddSource(std::unique_ptr<YMeterInput> source) = 0;
  // Either may be null: a feed without display objects.
  virtual void AddViews(std::unique_ptr<YMeterView> channelMeter, std::unique_ptr<YMeterView> meter) = 0;

  // The most channels a feed hands on, and the longest block.
  std::int32_t ChannelLimit = 8;
  std::int32_t MaximumBlock = 4096;
  // The dB range of the decibel sources' second mapping.
  std::int32_t DecibelRange = 60;
};
