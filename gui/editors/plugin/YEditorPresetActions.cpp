#include "gui/editors/plugin/YEditorPresetActions.h"

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YUndoHistory.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace YEditorPresetActions {

void StoreSettingsTree(YAudioPlugin& plugin, YXMLItem& tree) { plugin.Store(YStoreContext{YStoreContext::kSaving, &tree}); }

void ApplySettingsTree(YAudioPlugin& plugin, YXMLItem& tree) {
  // The undo history applies settings from a step of its own kind: the tree travels into one.
  YUndoStep step(YUndoStep::Settings);
  YMemoryStream copy;
  tree.SaveToStream(copy, false);
  copy.Seek(0, 0);
  step.tree.LoadFromStreamChecked(copy);
  plugin.UndoStoreSettings(false);
  plugin.ApplyUndoStep(step);
}

}  // namespace YEditorPresetActions
