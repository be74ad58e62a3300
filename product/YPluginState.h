#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"
#include "foundation/threads/YCriticalSection.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "storage/tree/YXMLItem.h"

// The product's state block: its definition tree, the A/B comparison slots with their switches,
// the oversampling exponent and the preset folders and names of both slots.
class YPluginState {
 public:
  enum Slot : std::uint8_t { SlotA = 0, SlotB = 1 };
  // A definition's "publicmulti" beyond this is read as this, so no definition sizes the slots
  // past any plug-in's multiparameters.
  static constexpr std::int32_t kLargestPublicCount = 4096;

  // Empty members, then the first preset-folder entry: no suffix, no folders, "INIT" for both slots.
  YPluginState();
  YPluginState(const YPluginState&) = delete;
  YPluginState& operator=(const YPluginState&) = delete;

  // Appends an entry: the suffix, empty folders and the preset name "INIT" for both slots.
  void AddPresetFolder(const YString& suffix);
  // The A switch on while slot A is current, the B switch while slot B is.
  void SyncSlotSwitches();
  // Sizes both slots to "publicmulti" (bounded to 0 ... kLargestPublicCount) zeroed values and
  // sets the oversampling exponent's largest value from "maxoversampling" (8 when absent).
  void ReadDefinition();

  YXMLItem definition;
  std::uint8_t currentSlot = SlotA;
  std::uint8_t slotsInitialized = 0;
  std::vector<double> slotValues[2];
  bool slotAOn = false;
  bool slotBOn = false;
  YBoolParameter slotASwitch{slotAOn};
  YBoolParameter slotBSwitch{slotBOn};
  std::int32_t oversamplingExponent = 0;
  YIntParameter oversampling{oversamplingExponent};
  YStringList presetFolderSuffixes;
  YStringList presetFolders[2];
  YStringList presetNames[2];
  YCriticalSection lock;
};
