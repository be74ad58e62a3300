/*
 * Creates the level meters and passes their ownership to the caller as base-class pointers; each
 * call makes a new meter.
 */
#include "gui/controls/display/YDisplayMeterFactory.h"

#include "gui/controls/display/YChannelMeter.h"
#include "gui/controls/display/YLevelHistoryMeter.h"

std::unique_ptr<YMeterBase> YDisplayMeterFactory::CreateLevelChannelMeter(const YString& name) {
  return std::make_unique<YChannelMeter>(name);
}

std::unique_ptr<YMeter> YDisplayMeterFactory::CreateLevelHistoryMeter(const YString& name) {
  return std::make_unique<YLevelHistoryMeter>(name);
}
