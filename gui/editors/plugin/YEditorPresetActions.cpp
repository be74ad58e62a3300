#include "gui/editors/plugin/YEditorPresetActions.h"

#include <algorithm>
#include <memory>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/YControlDialogService.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/base/YUndoHistory.h"
#include "storage/files/YFile.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

YString DefinitionText(const YXMLItem* definition, const char* key, const YString& fallback) {
  return definition != nullptr ? definition->GetAttributeString(YHashedName(YString::FromLatin1(key)), fallback) : fallback;
}

}  // namespace

namespace YEditorPresetActions {

void StoreSettingsTree(YAudioPlugin& plugin, YXMLItem& tree) { plugin.Store(YStoreContext{YStoreContext::kSaving, &tree}); }

bool ApplySettingsTree(YAudioPlugin& plugin, YXMLItem& tree) {
  // The undo history applies settings from a step of its own kind: the tree travels into one.
  auto step = std::make_unique<YUndoStep>(YUndoStep::Settings);
  YMemoryStream copy;
  tree.SaveToStream(copy, false);
  copy.Seek(0, 0);
  step->tree.LoadFromStreamChecked(copy);
  plugin.UndoStoreSettings(false);
  return plugin.ApplySettingsFromEditor(std::move(step));
}

void RandomizeMultiParameters(YAudioPlugin& plugin, std::int32_t publicCount, bool slight) {
  const std::int32_t count = std::min(publicCount, plugin.GetMultiParameterCount());
  if (count <= 0) return;
  plugin.UndoStoreSettings(false);
  for (std::int32_t i = 0; i < count; ++i)
    if (YMultiParameter* multi = plugin.GetMultiParameter(i)) multi->Randomize(slight);
}

void StepPreset(YAudioPlugin&, std::int32_t) {}

YString GetPresetsFolder(YAudioPlugin& plugin, const YXMLItem* definition, YControl* owner, bool shared) {
  const YString companyText = DefinitionText(definition, "company", YString("Tessvane"));
  YString company;
  for (std::int32_t i = 0; i < companyText.GetLength(); ++i)
    if (companyText[i] > u' ') company.Append(companyText.Mid(i, 1));
  const YString product = DefinitionText(definition, "name", plugin.GetName());
  const YString documents = YFile::GetSystemPath(shared ? kSystemPathCommonDocuments : kSystemPathDocuments);
  const YString folder = YFile::CombinePath(YFile::CombinePath(documents, company), product);
  // Without a documents folder the path would be relative: folders made wherever the host runs.
  if (documents.IsEmpty())
    throw YException(YFormatter(YString("Could not create path \"{0}\".")).ArgString(folder).GetResult());
  const bool first = !shared && !IsDirectory(folder);
  // A folder that cannot be made raises once, before any copy is tried.
  YFile::CreatePath(folder);
  if (first) {
    try {
      const YString installed = GetPresetsFolder(plugin, definition, owner, true);
      // Where both copies are one folder (no shared documents here) there is nothing to copy.
      if (installed != folder) YFile::CopyFolderRecursive(installed, folder);
    } catch (const YException& failure) {
      ShowErrorBox(owner, failure.GetMessage());
    }
  }
  return folder;
}

}  // namespace YEditorPresetActions
