#pragma once

#include <atomic>
#include <memory>

#include "foundation/text/YString.h"

class YMeterSource;
class YMeterView;

// Makes the display objects of the level and value feeds: the GUI installs one; without it a feed
// has no display objects and writes its source only.
class YMeterFactory {
 public:
  virtual ~YMeterFactory() = default;
  virtual std::unique_ptr<YMeterView> CreateChannelMeter(const YString& name) = 0;
  virtual std::unique_ptr<YMeterView> CreateMeter(const YString& name, YMeterSource& source) = 0;

  // The factory stays installed until replaced; null removes it.
  static void Install(YMeterFactory* factory) { installed.store(factory, std::memory_order_release); }
  static YMeterFactory* GetInstalled() { return installed.load(std::memory_order_acquire); }

 private:
  static inline std::atomic<YMeterFactory*> installed = nullptr;
};
