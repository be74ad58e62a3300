#pragma once

#include <atomic>
#include <memory>

#include "foundation/text/YString.h"

class YMeter;
class YMeterBase;
class YMeterSource;
class YMeterView;

// Makes the display objects of the level and value feeds: the GUI installs one; without it a feed
// has no display objects and writes its source only.
class YMeterFactory {
 public:
  virtual ~YMeterFactory() = default;
  virtual std::unique_ptr<YMeterView> CreateChannelMeter(const YString& name) = 0;
  virtual std::unique_ptr<YMeterView> CreateMeter(const YString& name, YMeterSource& source) = 0;
  // The two meters of a level source: the GUI's channel meter with its bars and level-history
  // meter with its graph; here plain meters that keep their settings.
  virtual std::unique_ptr<YMeterBase> CreateLevelChannelMeter(const YString& name);
  virtual std::unique_ptr<YMeter> CreateLevelHistoryMeter(const YString& name);
  // Through the installed factory; plain meters without one.
  static std::unique_ptr<YMeterBase> MakeLevelChannelMeter(const YString& name);
  static std::unique_ptr<YMeter> MakeLevelHistoryMeter(const YString& name);

  // The factory stays installed until replaced; null removes it.
  static void Install(YMeterFactory* factory) { installed.store(factory, std::memory_order_release); }
  static YMeterFactory* GetInstalled() { return installed.load(std::memory_order_acquire); }

 private:
  static inline std::atomic<YMeterFactory*> installed = nullptr;
};
