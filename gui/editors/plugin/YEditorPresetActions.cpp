/*
 * Moves a plug-in's whole settings into and out of an XML tree and randomizes its leading
 * multiparameters; both commands that change settings call UndoStoreSettings before they touch a
 * value, so that order is what lets them be undone.
 */
#include "gui/editors/plugin/YEditorPresetActions.h"

#include <algorithm>
#include <memory>

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/base/YUndoHistory.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace YEditorPresetActions {

void StoreSettingsTree(YAudioPlugin& plugin, YXMLItem& tree) { plugin.Store(YStoreContext{YStoreContext::kSaving, &tree}); }

bool ApplySettingsTree(YAudioPlugin& plugin, YXMLItem& tree) {
  // The undo history applies settings from a step of its own kind: the tree travels into one.
  auto step = std::make_unique<YUndoStep>(YUndoStep::Settings);
  YMemoryStream copy;
  tree.SaveToStream(copy, false);
  // The load reads from the stream's position, which the save has left at the end of what it
  // wrote.
  copy.Seek(0, 0);
  step->tree.LoadFromStreamChecked(copy);
  plugin.UndoStoreSettings(false);
  return plugin.ApplySettingsFromEditor(std::move(step));
}

void RandomizeMultiParameters(YAudioPlugin& plugin, std::int32_t publicCount, bool slight) {
  // A publicCount above the plug-in's own count is cut to it, and with nothing to randomize no
  // undo step is stored.
  const std::int32_t count = std::min(publicCount, plugin.GetMultiParameterCount());
  if (count <= 0) return;
  plugin.UndoStoreSettings(false);
  for (std::int32_t i = 0; i < count; ++i)
    if (YMultiParameter* multi = plugin.GetMultiParameter(i)) multi->Randomize(slight);
}

}  // namespace YEditorPresetActions
