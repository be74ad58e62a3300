#pragma once

#include <cstdint>

#include "plugin/multiparameters/YParameterList.h"

class YAudioPlugin;
struct YStoreContext;

// The host rows a user has locked against loads: a parameter list with one link per row. While
// Enabled is on, the plug-in holds the rows' values in the links' "Value" before a load and writes
// them back afterwards to every link whose "ParameterEnabled" is on. The links travel with the
// plug-in's state and as presets of their own.
class YParameterLock : public YParameterList {
 public:
  explicit YParameterLock(YAudioPlugin& plugin);

  // Every link deleted and Enabled off.
  void InitParameters();
  void Reset() override { InitParameters(); }
  // "Enabled" (written only as 1), then the links (StoreList); a load clears Suspended.
  void StoreSettings(const YStoreContext& context);
  // The links as "Parameter" children, without "ValueBackup". Saving takes no lock; a load
  // replaces every link under ListLock and attaches the new ones. Inside a load that holds the
  // values, a new link of a row that was locked before takes over the value held for it, and a row
  // the load locks anew is not written back: the locked rows keep their values through a state
  // that brings a lock of its own.
  void StoreList(const YStoreContext& context);

  // Called in pairs around a store. The hold keeps every link's target value, limited to the range
  // of its "Value" (0 for a link without a target), when the lock is enabled, and answers whether
  // it counted the store; the restore takes that answer, so each pair counts up and down together
  // even when the load between turns the lock off or a nested load sees it otherwise. Only the
  // outermost counted pair holds and restores. A link's OwnerFlag says that the last hold holds a
  // value for its row.
  bool HoldValues();
  void RestoreValues(bool held);

  std::uint8_t enabled = 0;
  // Stores in progress that hold the values; changed only by the thread that runs the store.
  std::int32_t holdDepth = 0;

 protected:
  // A lock preset holds the links as the state does.
  void StorePresetLinks(const YStoreContext& context) override { StoreList(context); }
};
