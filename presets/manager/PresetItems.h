#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"

class YXMLItem;

// The presets of a collection in the order stepping and drawing use: a folder's own presets in
// document order, then its sub-folders ascending by "Name" (accents and case folded, equal names
// in document order), each listed the same way.
using YPresetList = std::vector<YXMLItem*>;

// Appends the presets below folder. With skipRandomizer the root's first "Randomizer" and
// "Randomizer Multi" folders are left out (only at the top). Raises past kMaxCollectionDepth.
void CollectPresetItems(YXMLItem& folder, YPresetList& list, bool skipRandomizer);

// The item's "Name" behind the names of its folders, joined with "~" (the root adds nothing).
YString GetPresetPath(const YXMLItem& item);
// A named preset's path; "~" and its position in the list (-1 when absent) for a nameless one.
YString GetPresetID(const YXMLItem& item, const YPresetList& list);
// The list position of the preset an ID names, -1 when none.
std::int32_t FindPresetByID(YXMLItem& root, const YPresetList& list, const YString& id);

// Whether the item is a preset, or a folder of presets ("preset", "Directory", in any case).
bool IsPresetItem(const YXMLItem& item);
bool IsFolderItem(const YXMLItem& item);

// Names of presets, folders and kinds compare with accents and case folded.
bool SameFoldedName(const YString& a, const YString& b);

// The position of the item in the list, -1 when absent.
std::int32_t FindInPresetList(const YPresetList& list, const YXMLItem* item);
