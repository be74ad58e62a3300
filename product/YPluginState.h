#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"
#include "plugin/multiparameters/YPublicMultiSnapshots.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "storage/tree/YXMLItem.h"

class YAudioPlugin;

// A module plug-in of the chain whose settings the product stores under a child of its own.
struct YStoreModuleEntry {
  YString name;
  // A processor's module plug-in; not owned.
  YAudioPlugin* module = nullptr;
  // 0 keeps the module out of preset trees.
  std::uint8_t presets = 1;
};

// The product's state block: its definition tree, the A/B comparison slots with their switches,
// the oversampling exponent, and the preset folders and names of both slots. The analyzers and
// tuners of the editor's displays live in the plug-in's analysis slots.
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
  // Slot A's values, then slot B's: one per public multiparameter.
  YPublicMultiSnapshots slotValues;
  bool slotAOn = false;
  bool slotBOn = false;
  YBoolParameter slotASwitch{slotAOn};
  YBoolParameter slotBSwitch{slotBOn};
  std::int32_t oversamplingExponent = 0;
  YIntParameter oversampling{oversamplingExponent};
  std::vector<YStoreModuleEntry> storeModules;
  YStringList presetFolderSuffixes;
  YStringList presetFolders[2];
  YStringList presetNames[2];
};
