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
    // Set by every hold.
    bool valueSet = false;
    double heldValue = 0.0;
    double minimum = 0.0;
    double maximum = 1.0;
  };

  explicit YParameterLock(YAudioPlugin& plugin) : plugin(plugin) {}

  void Reset() override {
    YLocker locker(&lock);
    items.Clear();
  }

  // "Enabled" (written only as 1) and the items; a load clears the suspended flag.
  void Store(const YStoreContext& context);
  // The items as "Parameter" children; the MIDI layer's lock list stores them, the base has none
  // to write.
  virtual void StoreItems(const YStoreContext&) {}
  // Under the lock: every item finds its host row again by its parameter name; an item without a
  // name is no longer locked.
  using YPluginFeature::ResolveTargets;
  void ResolveTargets();

  // Called in pairs around a store. The hold captures every item's current value, limited to its
  // bounds, when the lock is enabled, and answers whether it counted the store; the restore takes
  // that answer, so each pair counts up and down together even when the load between turns the
  // lock off or a nested load sees it otherwise. Only the outermost counted pair captures and
  // restores.
  bool HoldValues();
  void RestoreValues(bool held);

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
