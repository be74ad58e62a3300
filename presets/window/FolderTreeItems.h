#pragma once

#include "presets/window/YTreeItem.h"

class YPresetManager;
class YXMLItem;

// Fills the tree item with one item per "Directory" child of the collection folder, recursively,
// each child level sorted by name (case and accents folded, equal names in file order), and
// makes the folder the item's collection item. Without the designer switch the randomizer
// folders are left out with everything inside them. Raises "Could not find required attribute
// (Name)." for a folder without a name, and a YException past 256 levels; the item's children
// are then left as they were.
void AddFolderTreeItems(YTreeItem& item, YXMLItem& folder);

// Moves the preset item to the end of the tree item's folder and saves the collection of a bound
// manager (also when nothing moved). False when there is no preset or no tree item.
bool MovePresetToFolder(YPresetManager& manager, YXMLItem* preset, YTreeItem* target);
