#pragma once

class YAudioPlugin;
class YXMLItem;

// What the editor's commands need of the presets layer, in the least form over the plug-in's own
// store: the whole settings written into a tree, and a tree applied to the plug-in as one undoable
// step. GUI thread only.
namespace YEditorPresetActions {

// Every stored object of the plug-in, into the tree.
void StoreSettingsTree(YAudioPlugin& plugin, YXMLItem& tree);
// An undo step of the whole settings first, then the tree applied object by object under the
// plug-in's locks, and the host told every value again.
void ApplySettingsTree(YAudioPlugin& plugin, YXMLItem& tree);

}  // namespace YEditorPresetActions
