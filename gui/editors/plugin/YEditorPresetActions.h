#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YAudioPlugin;
class YXMLItem;

// The editor's settings commands over the plug-in's own store: the whole settings written into a
// tree, and a tree applied to the plug-in as one undoable step. GUI thread only.
namespace YEditorPresetActions {

// Every stored object of the plug-in, into the tree.
void StoreSettingsTree(YAudioPlugin& plugin, YXMLItem& tree);
// An undo step of the whole settings first, then the tree applied object by object under the
// plug-in's locks, and the host told every value again. The processing lock is only tried: while
// the audio thread holds it the load is kept and applied by a later editor tick (false then).
bool ApplySettingsTree(YAudioPlugin& plugin, YXMLItem& tree);

// One undo step of the whole settings, then a random value for each of the first publicCount
// multiparameters (the public ones) that the GUI may randomize: uniform in [0, 1), or with slight
// the value plus a step in [-0.1, 0.1) kept within [0, 1].
void RandomizeMultiParameters(YAudioPlugin& plugin, std::int32_t publicCount, bool slight);
}  // namespace YEditorPresetActions
