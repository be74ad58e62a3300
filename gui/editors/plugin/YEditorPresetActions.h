#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YAudioPlugin;
class YControl;
class YXMLItem;

// What the editor's commands need of the presets layer, in the least form over the plug-in's own
// store: the whole settings written into a tree, and a tree applied to the plug-in as one undoable
// step. GUI thread only.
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
// The previous (-1) or next (+1) preset of the plug-in's list; neutral until the presets layer
// gives the editor one.
void StepPreset(YAudioPlugin& plugin, std::int32_t step);

// The plug-in's presets folder, created: the documents folder (the shared one with shared), the
// definition's "company" (default "Tessvane", without spaces or control characters) and its "name"
// (default the plug-in's name). The user's folder, made for the first time, starts as a copy of
// the shared one, where installed presets lie; a failure of that copy goes to the error box over
// owner and the folder is made all the same. A folder that cannot be made raises "Could not
// create path "{0}".". definition may be null.
YString GetPresetsFolder(YAudioPlugin& plugin, const YXMLItem* definition, YControl* owner, bool shared = false);

}  // namespace YEditorPresetActions
