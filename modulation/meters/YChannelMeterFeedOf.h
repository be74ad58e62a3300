#pragma once

#include <memory>

#include "modulation/meters/YMeterFactory.h"
#include "modulation/meters/YMeterFeed.h"

// A feed of a channel meter and a meter over a source of type Source; the display objects come
// from the installed meter factory, when there is one.
template <class Source>
class YChannelMeterFeedOf : public YMeterFeed {
 public:
  void Create(const YString& name, const YString& meterName) override {
    auto newSource = std::make_unique<Source>();
    std::unique_ptr<YMeterView> newChannelMeter;
    std::unique_ptr<YMeterView> newMeter;
    if (YMeterFactory* factory = YMeterFactory::GetInstalled()) {
      newChannelMeter = factory->CreateChannelMeter(name);
      newMeter = factory->CreateMeter(meterName, *newSource);
    }
    Adopt(std::move(newSource), std::move(newChannelMeter), std::move(newMeter));
  }
};
