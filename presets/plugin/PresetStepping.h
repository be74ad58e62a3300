#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YStringList;
struct YPluginPresets;

// The ".preset" files of a preset folder and everything below it, as paths relative to it with
// "/" separators, in stepping order: the top folder's files first, then natural order with digit
// runs compared by value ("x2" before "x10"), case and accents folded; stable. For the main
// preset ID the folders of named ones ("@" in the path) are left out.
void ListPresetFiles(const YString& folder, bool mainPresetId, YStringList& paths);
// The previous (-1) or next (+1) file of the preset ID's list after its current preset, the first
// one when the current preset is not a file of the list: made the current preset and loaded. An
// empty list changes nothing. A failing load raises with the new current preset kept.
void StepPreset(const YPluginPresets& presets, std::int32_t direction, const YString& presetId);
// One undo step of the whole settings, then a random value for each multiparameter of the preset
// ID (a named one's list, else the public ones) that the GUI may randomize: uniform in [0, 1), or
// with smallStep the value plus a step in [-0.1, 0.1) kept within [0, 1].
void RandomizePreset(const YPluginPresets& presets, const YString& presetId, bool smallStep);
