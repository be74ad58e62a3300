#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"
#include "plugin/multiparameters/YPublicMultiSnapshots.h"
#include "plugin/parameters/YBoolParameter.h"
#include "storage/tree/YXMLItem.h"

class YAudioPlugin;

// An object whose settings a preset or the host state carries under a child of its own name: a
// module plug-in of the chain.
struct YStoreModuleEntry {
  YString name;
  // A processor's module plug-in; not owned.
  YAudioPlugin* module = nullptr;
  // 0 keeps the object out of preset trees.
  std::uint8_t presets = 1;
};

// The plug-in's definition object: the definition tree, the A/B comparison slots with their
// switches, the stored-object registry and the preset sections (preset IDs) with the current
// preset folder and name of each in both slots. Index 0 is the main preset ID, the empty name.
// GUI thread, except where the owner says otherwise.
class YPluginDefinition {
 public:
  enum Slot : std::uint8_t { SlotA = 0, SlotB = 1 };
  // A definition's "publicmulti" beyond this is read as this, so no definition sizes the slots
  // past any plug-in's multiparameters.
  static constexpr std::int32_t kLargestPublicCount = 4096;

  // The main preset ID: the empty name, no folders, "INIT" in both slots.
  YPluginDefinition();
  YPluginDefinition(const YPluginDefinition&) = delete;
  YPluginDefinition& operator=(const YPluginDefinition&) = delete;

  // Appends a preset ID: its name, empty folders, "INIT" for both slots, empty lists.
  void AddPresetId(const YString& name);
  // The index of the first preset ID whose name equals name, case and accents folded; raises
  // "Unknown preset ID." when there is none.
  std::int32_t FindPresetId(const YString& name) const;
  // The current slot's name and folder entries of a preset ID, to read or write; raises "Internal
  // preset system failure." when the tables hold no such entry.
  YString& GetCurrentPresetName(const YString& presetId);
  YString& GetCurrentPresetFolder(const YString& presetId);
  // The A switch on while slot A is current, the B switch while slot B is. A switch that changes
  // posts the change to its controls (PostValueChanged: it takes the global reference lock).
  void SyncSlotSwitches();
  // "publicmulti", bounded to 0 ... kLargestPublicCount.
  std::int32_t GetPublicCount();

  YXMLItem definition;
  std::uint8_t currentSlot = SlotA;
  std::uint8_t slotsInitialized = 0;
  // Slot A's values, then slot B's: one per public multiparameter.
  YPublicMultiSnapshots slotValues;
  bool slotAOn = false;
  bool slotBOn = false;
  YBoolParameter slotASwitch{slotAOn};
  YBoolParameter slotBSwitch{slotBOn};
  // The objects of the main preset ID.
  std::vector<YStoreModuleEntry> storeModules;
  // Per preset ID: its name, the 0-based multiparameters and the objects it covers (empty for the
  // main one), and the current folders and names of both slots.
  YStringList presetIds;
  std::vector<std::vector<std::int32_t>> presetMultiParameters;
  std::vector<std::vector<YStoreModuleEntry>> presetModules;
  YStringList presetFolders[2];
  YStringList presetNames[2];

 private:
  std::int32_t CheckedEntry(const YString& presetId) const;
};
