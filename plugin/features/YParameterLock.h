#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/text/YString.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YPluginFeature.h"

class YAudioPlugin;

// The parameters a user has locked against presets and loads: each item names its target and
// holds the value it had before a store began, restored afterwards while the item is locked.
class YParameterLock : public YPluginFeature {
 public:
  struct Item {
    YString parameterName;
    // -1 until the name resolves to a host row.
    std::int32_t row = -1;
    bool locked = false;
    double heldValue = 0.0;
    double minimum = 0.0;
    double maximum = 1.0;
  };

  explicit YParameterLock(YAudioPlugin& plugin) : plugin(plugin) {}

  void Reset() override {
    YLocker locker(&lock);
    items.Clear();
  }

  YAudioPlugin& plugin;
  std::uint8_t enabled = 0;
  YOwnedPointerArray<Item> items;
  // Guards the items; stores read and write them under it.
  YCriticalSection lock;
  // Processing skips the list while it is set; every load clears it.
  std::uint8_t suspended = 0;
  // Stores in progress that hold the values; changed only by the thread that runs the store.
  std::int32_t holdDepth = 0;
};
