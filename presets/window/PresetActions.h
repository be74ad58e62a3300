#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YPresetManager;
class YXMLItem;

// The preset list's actions on the collection: each changes the preset items and saves the
// collection of a bound manager at once (a temporary file, then renamed), raising what saving
// raises. The window rebuilds its list afterwards.

// Removes "Favourite" from a favourite, gives it to any other preset.
void TogglePresetFavourite(YPresetManager& manager, YXMLItem& preset);
// The new name; the information only when it is not empty, so an emptied field keeps the old text.
void RenamePreset(YPresetManager& manager, YXMLItem& preset, const YString& name, const YString& info);
// The information as edited, also when empty.
void SetPresetInformation(YPresetManager& manager, YXMLItem& preset, const YString& info);
// Unlinks and frees the preset.
void DeletePreset(YPresetManager& manager, YXMLItem& preset);
// Moves the preset to the position among its folder's presets (which follow the sub-folders;
// clamped to them), the others keeping their order; false when it stays where it is.
bool MovePresetInFolder(YPresetManager& manager, YXMLItem& preset, std::int32_t to);
// Every item of the folder, sub-folders and presets alike, ordered by its name ("name" or "Name"),
// case and accents folded, equal names keeping their order.
void SortFolderByName(YPresetManager& manager, YXMLItem& folder);
// The position for MovePresetInFolder that puts the preset just before the anchor of its folder,
// or just after it.
std::int32_t PresetPlaceBeside(const YXMLItem& preset, const YXMLItem& anchor, bool after);
