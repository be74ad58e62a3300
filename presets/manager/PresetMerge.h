#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YXMLItem;

// Folding a tree of folders and presets that came from outside (a restored backup, an imported
// folder file) into a folder of a collection. Trees in memory only; the callers read and save.

enum class PresetMergeMode {
  // An incoming preset that matches one of the folder's replaces it; the others are added.
  Replace,
  // Every incoming preset is added, matching or not.
  AddAll,
};

// Merges the children of source into destination (a folder or a collection root) and returns the
// number of presets added or replaced, counting every preset of a folder added whole. Presets
// match by GetPresetMergeKey, folders by "Name", both with case and accents folded; only what the
// destination held before the call is matched. New items follow the old ones: the new presets of
// a level, then its new folders, in source order. With an exchange index of 0 or more, every
// preset added or replaced carries it as "ExchangeIndex". Grouping renames each incoming folder
// (in the source too) after the first keyword its name holds before it is matched. A raise ends
// the whole merge and keeps what it did so far; past kMaxCollectionDepth it raises.
std::int32_t MergePresetFolder(YXMLItem& destination, YXMLItem& source, std::int32_t exchangeIndex,
                               PresetMergeMode mode, bool groupByKeyword);

// A preset's identity within a folder: its "name" as text, even when empty, else the content key.
YString GetPresetMergeKey(const YXMLItem& preset);
// A nameless preset's identity: a packed one's value as text, else its attributes but
// "ExchangeIndex" as "name=value;" in stored order. One with child items raises "Cannot merge
// presets without names.".
YString GetPresetContentKey(const YXMLItem& preset);

// Writes the index text as "ExchangeIndex" on every preset of the folder and its sub-folders;
// returns their number.
std::int32_t StampExchangeIndex(YXMLItem& folder, const YString& indexText);

// The category folder name a keyword in the name chooses, or the name itself.
YString GroupedFolderName(const YString& name);

// The message of the merge's refusal of nameless unpacked presets.
const char* CannotMergeNamelessMessage();
