/*
 * Creates meters through the installed factory and falls back to plain ones, which are also what a
 * factory gives when it does not override the level methods.
 */
#include "modulation/meters/YMeterFactory.h"

#include "modulation/meters/YMeter.h"

std::unique_ptr<YMeterBase> YMeterFactory::CreateLevelChannelMeter(const YString& name) {
  return std::make_unique<YMeterBase>(name);
}

std::unique_ptr<YMeter> YMeterFactory::CreateLevelHistoryMeter(const YString& name) {
  return std::make_unique<YMeter>(name);
}

std::unique_ptr<YMeterBase> YMeterFactory::MakeLevelChannelMeter(const YString& name) {
  // The pointer is read once, so a concurrent Install cannot make it null between the test and the
  // call.
  if (YMeterFactory* factory = GetInstalled()) return factory->CreateLevelChannelMeter(name);
  return std::make_unique<YMeterBase>(name);
}

std::unique_ptr<YMeter> YMeterFactory::MakeLevelHistoryMeter(const YString& name) {
  if (YMeterFactory* factory = GetInstalled()) return factory->CreateLevelHistoryMeter(name);
  return std::make_unique<YMeter>(name);
}
