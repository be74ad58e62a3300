/*
 * Moves the plug-in's settings between a tree and ".preset" files. GetPresetFilePath turns a
 * checked folder and name into a path below the preset ID's folder; SavePresetFile fills a tree
 * and writes it there, and LoadPresetFile reads one back and hands it to ApplySettingsTree. The
 * definition's current folder and name link the two: saving sets them after the write, and loading
 * starts from them. For the main preset ID the tree also carries the folder and name of each named
 * one, taken from and returned to the current slot.
 */
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/YControlDialogService.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/PluginPresets.h"
#include "presets/plugin/PresetValues.h"
#include "presets/plugin/YPluginDefinition.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

YString DefinitionText(const YXMLItem* definition, const char* key, const YString& fallback) {
  return definition != nullptr ? definition->GetAttributeString(YHashedName(YString::FromLatin1(key)), fallback)
                               : fallback;
}

// The element name of a preset ID's child of "Presets": its ASCII letters and digits.
YString BookkeepingName(const YString& presetId) {
  // "Lead 2" becomes "Lead2". Saving and loading both build the child's name here, so a change to
  // the rule would keep older files' entries from being found.
  YString name = presetId;
  name.KeepAlphanumeric();
  return name;
}

// The value a preset file holds for a multiparameter: on the step grid of its positions, 0 for
// an empty range.
double PresetValue(const YMultiParameter& multi) {
  if (multi.Value.Value.Min == multi.Value.Value.Max) return 0.0;
  return SnappedToSteps(multi, multi.Value.GetNormalized());
}

// The lists of named preset IDs come from text and are not checked against the plug-in, so an
// index without a multiparameter is passed over. One that is not storable leaves no attribute in
// the tree.
void StoreMultiParameter(YAudioPlugin& plugin, YXMLItem& tree, std::int32_t index) {
  YMultiParameter* multi = plugin.GetMultiParameter(index);
  if (multi == nullptr || !multi->StorableInPresets) return;
  tree.SetAttributeString(PresetValueKey(index), FormatDouble(PresetValue(*multi), 10));
}

}  // namespace

bool IsSafePresetFolder(const YString& folder) { return folder.IsEmpty() || IsSafeRelativePath(folder); }

bool IsSafePresetName(const YString& name) {
  // A name is its file's name: "." alone names no file.
  return IsSafeRelativeName(name) && name.CompareNoCase(YString(".")) != 0;
}

// With documents folder D, company "My Company", product "Big Synth" and preset ID "Bass", the
// result is D/MyCompany/Big Synth/@Bass: only the company loses its spaces.
YString GetPresetFolder(YAudioPlugin& plugin, const YXMLItem* definition, YControl* owner, const YString& presetId,
                        bool shared) {
  const YString companyText = DefinitionText(definition, "company", YString("Tessvane"));
  YString company;
  for (std::int32_t i = 0; i < companyText.GetLength(); ++i)
    if (companyText[i] > u' ') company.Append(companyText[i]);
  const YString product = DefinitionText(definition, "name", plugin.GetName());
  const YString documents = YFile::GetSystemPath(shared ? kSystemPathCommonDocuments : kSystemPathDocuments);
  YString folder = YFile::CombinePath(YFile::CombinePath(documents, company), product);
  // The folder of a named preset ID lies inside the main one. Its "@" is what ListPresetFiles
  // looks for to keep these presets out of the main list.
  if (!presetId.IsEmpty()) {
    YString section("@");
    section.Append(presetId);
    folder = YFile::CombinePath(folder, section);
  }
  // Without a documents folder the path would be relative: folders made wherever the host runs.
  if (documents.IsEmpty())
    throw YException(YFormatter(YString("Could not create path \"{0}\".")).ArgString(folder).GetResult());
  // The installed copy belongs to the system: it is read, never made.
  if (shared) return folder;
  // Must be asked before CreatePath, since afterwards the folder exists in either case and the
  // installed presets would not be copied.
  const bool first = !IsDirectory(folder);
  // A folder that cannot be made raises once, before any copy is tried.
  YFile::CreatePath(folder);
  if (first) {
    // A failed copy is reported but does not stop the caller, who still gets a usable folder. It
    // is not tried again later, because the folder then exists and first is false.
    try {
      // The call with shared set returns before it creates or copies anything, so the recursion
      // goes one level deep.
      const YString installed = GetPresetFolder(plugin, definition, owner, presetId, true);
      // Nothing installed, or both copies one folder: nothing to copy.
      if (installed != folder && IsDirectory(installed)) YFile::CopyFolderRecursive(installed, folder);
    } catch (const YException& failure) {
      ShowErrorBox(owner, failure.GetMessage());
    }
  }
  return folder;
}

YString GetPresetFilePath(const YPluginPresets& presets, const YString& folder, const YString& name,
                          const YString& presetId) {
  // Checked before GetPresetFolder is called, because that call creates directories.
  if (!IsSafePresetFolder(folder) || !IsSafePresetName(name)) throw YException(YString("Invalid preset name."));
  YString file = name;
  // Appended, never exchanged for an ending already there: "Pad v1.2" becomes "Pad v1.2.preset".
  file.Append(YString(".preset"));
  // The folder is named as the definition names the preset ID, however the caller spelt it.
  const YString& id = presets.definition.presetIds[presets.definition.FindPresetId(presetId)];
  const YString root = GetPresetFolder(presets.plugin, &presets.definition.definition, presets.owner, id, false);
  return YFile::CombinePath(folder.IsEmpty() ? root : YFile::CombinePath(root, folder), file);
}

void StoreSettingsTree(const YPluginPresets& presets, YXMLItem& tree, const YString& presetId) {
  YPluginDefinition& definition = presets.definition;
  const std::int32_t index = definition.FindPresetId(presetId);
  const YStoreContext saving{YStoreContext::kSaving, &tree};
  const std::vector<std::int32_t>& listed = definition.presetMultiParameters[static_cast<std::size_t>(index)];
  // Index 0 is the main preset ID. A named one that lists no multiparameters takes the other
  // branch too: it stores all public multiparameters and the general module registry, even when it
  // has modules of its own.
  if (index > 0 && !listed.empty()) {
    for (const std::int32_t multi : listed) StoreMultiParameter(presets.plugin, tree, multi);
    StoreRegisteredObjects(saving, definition.presetModules[static_cast<std::size_t>(index)]);
  } else {
    const std::int32_t count = definition.GetPublicCount();
    for (std::int32_t i = 0; i < count; ++i) StoreMultiParameter(presets.plugin, tree, i);
    StoreRegisteredObjects(saving, definition.storeModules);
  }
  // The named preset IDs start at index 1, so with fewer than two entries there is nothing to note
  // down.
  if (!presetId.IsEmpty() || definition.presetIds.GetCount() < 2) return;
  YXMLItem& bookkeeping = *tree.GetOrAddSubItem(YString("Presets"));
  const std::int32_t slot = definition.currentSlot == YPluginDefinition::SlotB ? 1 : 0;
  for (std::int32_t i = 1; i < definition.presetIds.GetCount(); ++i) {
    YXMLItem& child = *bookkeeping.GetOrAddSubItem(BookkeepingName(definition.presetIds[i]));
    // The folder is the child's value and the name its "name" attribute; LoadPresetFile reads them
    // from the same places.
    child.GetValue().SetString(definition.presetFolders[slot][i]);
    child.SetAttributeString(YHashedName(YString("name")), definition.presetNames[slot][i]);
  }
}

void SavePresetFile(const YPluginPresets& presets, const YString& folder, const YString& name, const YString& presetId) {
  // Built first, so an invalid name raises before any settings are gathered or written.
  const YString path = GetPresetFilePath(presets, folder, name, presetId);
  YXMLItem tree{YString("preset")};
  // The mark has to be on the tree before StoreSettingsTree runs, since StoreRegisteredObjects
  // looks at it to skip objects kept out of presets.
  tree.SetFlags(static_cast<std::uint8_t>(tree.GetFlags() | kPresetTreeMark));
  StoreSettingsTree(presets, tree, presetId);
  tree.SaveXMLFile(path, false);
  presets.definition.GetCurrentPresetFolder(presetId) = folder;
  presets.definition.GetCurrentPresetName(presetId) = name;
}

void LoadPresetFile(const YPluginPresets& presets, const YString& presetId) {
  YPluginDefinition& definition = presets.definition;
  const YString name = definition.GetCurrentPresetName(presetId);
  const YString folder = definition.GetCurrentPresetFolder(presetId);
  const YString path = GetPresetFilePath(presets, folder, name, presetId);
  YXMLItem tree;
  {
    // The stream opens outside the try, so its own message for a file that cannot be opened passes
    // on, and only a failed read is reworded. The block closes the file before the settings are
    // applied.
    YFileStream file(path, YFileStream::kRead);
    try {
      tree.LoadFromStreamChecked(file);
    } catch (const YException&) {
      throw YException(YString("Invalid file contents. The file is not a preset."));
    }
  }
  // Set after reading and before ApplySettingsTree, which by this mark leaves objects kept out of
  // presets as they are.
  tree.SetFlags(static_cast<std::uint8_t>(tree.GetFlags() | kPresetTreeMark));
  ApplySettingsTree(presets, tree, presetId);
  if (!presetId.IsEmpty()) return;
  // A file without "Presets" gets an empty child here, in the local tree only, so each named
  // preset ID then falls back to the top folder and "INIT".
  YXMLItem& bookkeeping = *tree.GetOrAddSubItem(YString("Presets"));
  const std::int32_t slot = definition.currentSlot == YPluginDefinition::SlotB ? 1 : 0;
  for (std::int32_t i = 1; i < definition.presetNames[slot].GetCount(); ++i) {
    const YXMLItem& child = *bookkeeping.GetOrAddSubItem(BookkeepingName(definition.presetIds[i]));
    // What a file says of another section's folder and name is outside data too.
    YString childFolder = child.GetValue().AsString();
    YString childName = child.GetAttributeString(YHashedName(YString("name")), YString());
    // Folder and name are judged separately: a refused folder becomes the top one while a good
    // name stays. Only these two texts change; no file of a named preset ID is read here.
    if (!IsSafePresetFolder(childFolder)) childFolder = YString();
    if (childName.IsEmpty() || !IsSafePresetName(childName)) childName = YString("INIT");
    definition.presetFolders[slot][i] = childFolder;
    definition.presetNames[slot][i] = childName;
  }
}
