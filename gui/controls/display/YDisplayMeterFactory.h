#pragma once

#include "modulation/meters/YMeterFactory.h"
#include "modulation/meters/YMeterView.h"

// The GUI's meters of level sources: channel meters with bars and level-history meters with their
// graphs. The feeds' display objects of the mode meters are not made here: they keep to their
// sources.
class YDisplayMeterFactory : public YMeterFactory {
 public:
  std::unique_ptr<YMeterView> CreateChannelMeter(const YString&) override { return nullptr; }
  std::unique_ptr<YMeterView> CreateMeter(const YString&, YMeterSource&) override { return nullptr; }
  std::unique_ptr<YMeterBase> CreateLevelChannelMeter(const YString& name) override;
  std::unique_ptr<YMeter> CreateLevelHistoryMeter(const YString& name) override;
};
