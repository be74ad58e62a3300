#pragma once

#include "foundation/text/YString.h"

class YPresetManager;
class YTreeItem;

// The folder actions of the presets window, on the collection and the folder tree together; each
// saves the collection of a bound manager at once and raises what saving raises.

// A folder named exactly as given (blanks kept, duplicates allowed) as the last child of the
// tree item's folder; the new tree item.
YTreeItem* AddPresetFolder(YPresetManager& manager, YTreeItem& parent, const YString& name);
// False for the root, which keeps its name.
bool RenamePresetFolder(YPresetManager& manager, YTreeItem& folder, const YString& name);
// Deletes the folder with its presets and sub-folders, and its tree item; the parent tree item,
// null for the root, which cannot be deleted. The tree must not hold the item as its selection.
YTreeItem* DeletePresetFolder(YPresetManager& manager, YTreeItem& folder);
