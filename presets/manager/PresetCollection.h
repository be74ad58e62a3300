#pragma once

#include <cstdint>

class YXMLItem;

// The tree of a preset collection file: "Directory" items (folders, named by "Name") and "preset"
// items below the root. A packed preset is one item with "name", "info" (when not empty),
// "compressed" 1, "Favourite" 1 (favourites only) and "ExchangeIndex" 0 (when it had one), whose
// value is the deflated YBX of the whole item as it was before packing.

// Folders and presets nest at most this deep below a collection root; deeper trees are refused.
inline constexpr std::int32_t kMaxCollectionDepth = 256;

// Raises "Invalid file contents. Presets are nested more than 256 levels deep." (code 0x100) when
// the tree below the item is deeper than kMaxCollectionDepth.
void CheckCollectionDepth(const YXMLItem& root);

// Dissolves the sub-folders of the "ONLINE EXCHANGE" folder into it, then packs every unpacked
// preset. The number of changes made; 0 also when a nameless preset with content stopped it (the
// tree stays as far as it got). Nameless empty preset items are removed.
std::int32_t PackPresetCollection(YXMLItem& root);

// The settings tree of a preset item: the inflated item of a packed preset, a deep copy of an
// unpacked one. Failures of the packed bytes raise; the tree's contents are then undefined.
void UnpackPresetItem(const YXMLItem& item, YXMLItem& tree);

// The "SharedAttribute0" ... "SharedAttribute99" of a preset item, or of its folder where the item
// lacks one, copied onto the tree's root; the first number neither has ends the set.
void CopySharedAttributes(const YXMLItem& item, YXMLItem& tree);
