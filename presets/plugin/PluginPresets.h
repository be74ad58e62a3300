#pragma once

#include <vector>

#include "foundation/text/YString.h"

class YAudioPlugin;
class YControl;
class YPluginDefinition;
class YXMLItem;
struct YStoreContext;
struct YStoreModuleEntry;

// The plug-in's own presets: ".preset" files in the preset folder of each preset ID, and the
// application of any settings tree (preset, settings file, pasted text) to the running plug-in.
// GUI thread only.
struct YPluginPresets {
  YAudioPlugin& plugin;
  YPluginDefinition& definition;
  // Where error boxes of the factory copy go (the editor root); may be null.
  YControl* owner = nullptr;
};

// The preset folder: the documents folder (all users' with shared, where installed presets lie),
// the definition's "company" (default "Tessvane", without characters of code 32 or less), its
// "name" (default the plug-in's name) and, for a named preset ID, "@" + the ID. The user's folder
// is created; made for the first time, it starts as a copy of the installed one when there is
// one, and a failure of that copy goes to the error box over owner with the folder made all the
// same. A user folder that cannot be made raises "Could not create path "{0}".". The installed
// folder is only named, never made. definition may be null.
YString GetPresetFolder(YAudioPlugin& plugin, const YXMLItem* definition, YControl* owner, const YString& presetId,
                        bool shared);
// The user's preset folder of the preset ID joined with folder and name + ".preset". A folder or
// name that could climb out of the preset folder raises "Invalid preset name." and makes nothing.
YString GetPresetFilePath(const YPluginPresets& presets, const YString& folder, const YString& name,
                          const YString& presetId);
// Whether a folder (empty for the top) and a name from stored data may name a preset file.
bool IsSafePresetFolder(const YString& folder);
bool IsSafePresetName(const YString& name);

// The preset ID's values into the tree: its multiparameters as attributes "1", "2", ... (the
// normalised value in 10 significant digits, on its step grid from 3 steps on, 0 for an empty
// range), its registered objects as children, and for the main preset ID the current folder and
// name of every named one under "Presets".
void StoreSettingsTree(const YPluginPresets& presets, YXMLItem& tree, const YString& presetId);
// Writes the current settings as folder/name.preset (replacing a file of that name) and, once
// written, makes it the current preset.
void SavePresetFile(const YPluginPresets& presets, const YString& folder, const YString& name, const YString& presetId);
// Reads the current preset file of the preset ID and applies it. The file stream's message for a
// file that cannot be opened passes on; a file that holds no tree raises "Invalid file contents.
// The file is not a preset." with nothing applied and no undo step.
void LoadPresetFile(const YPluginPresets& presets, const YString& presetId);

// One undo step of the whole settings, then the preset ID's part of the tree applied: its
// registered objects (a missing child loads the defaults; an object kept out of presets is
// skipped in a tree marked as a preset) and its multiparameters (a missing value gives the
// default, one that is not finite too, others limited to 0 ... 1, then put on the step grid).
// Both reach the plug-in through the base's editor load, which never waits on the processing
// lock: while the audio thread holds it they apply on a later editor update. Every parameter is
// then sent to the host, also when a failure half-way stops the application (which then raises
// on), and the host hears of a new preset. "Unknown preset ID." raises after the undo step.
void ApplySettingsTree(const YPluginPresets& presets, YXMLItem& tree, const YString& presetId);
// Runs the Store of each registered object in the context's direction on the child of its name
// (created when absent); an object kept out of presets is skipped in a tree marked as a preset.
void StoreRegisteredObjects(const YStoreContext& context, const std::vector<YStoreModuleEntry>& registry);
