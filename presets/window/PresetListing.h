#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"
#include "storage/search/YSearchWordList.h"

class YPresetOwner;
class YTreeItem;
class YXMLItem;

// The presets the presets window lists for its folder, and the counts in its folder captions.
// The window's list rows are made from these rows; nothing here keeps them.

// The search field's text as a word list: every blank separates words, as "&" does.
void ParseSearchText(const YString& text, YSearchWordList& words);

// A preset matches when some group of the words occurs in its name, a blank and its info.
bool PresetMatches(const YXMLItem& preset, const YSearchWordList& words);

// The "preset" items the window lists: with subtree every one at any depth below the folder in
// depth-first order, else the folder's own in collection order.
void CollectListing(YXMLItem& folder, bool subtree, std::vector<YXMLItem*>& listing);

struct YPresetRow {
  YCaptionRef caption;
  YXMLItem* preset = nullptr;
};

struct YPresetListingOptions {
  bool namedPresets = true;
  bool showFavourites = false;
  bool autoOpen = false;
  bool showSorted = false;
  // Null without a search text.
  const YSearchWordList* words = nullptr;
  // With words: the presets already found to match them (UpdateFolderCaptions), so that none is
  // tested twice; null tests each listed preset.
  const std::unordered_set<const YXMLItem*>* matching = nullptr;
};

// Appends the listing's rows. A direct listing without search makes the names of a folder unique
// in the collection itself (case and accents folded): a name already listed gets "X" when empty,
// its last capital A to Y raised by one letter, else " A" appended, until it is new (at most 100
// tries). The result is the number of names changed: the caller saves the collection then.
// Captions come from the owner (a favourite gets the heart icon); with showSorted the rows are
// ordered by caption text, case and accents folded, equal ones in listing order.
std::int32_t AddPresetRows(const std::vector<YXMLItem*>& listing, const YPresetListingOptions& options,
                           YPresetOwner* owner, std::vector<YPresetRow>& rows);

// The presets at any depth below a folder, and how many of them match (all without words).
struct YPresetCounts {
  std::int32_t total = 0;
  std::int32_t matching = 0;
};

// A name as mark-up text: a "<br>" shown as a blank, the rest escaped.
YString NameMarkup(const YString& name);

// The mark-up of a folder's caption: its name (escaped, a "<br>" shown as a blank) and its
// count, "(m of n)" with words, "(n)" without.
YString FolderCaptionMarkup(const YString& name, const YPresetCounts& counts, bool withWords);

// Writes the captions of the item and its whole subtree, counting in one pass that tests each
// preset once; the root, named "Root", leaves out the randomizer folders from its counts.
// With words and matching, the presets that match are put into it.
void UpdateFolderCaptions(YTreeItem& item, const YSearchWordList* words,
                          std::unordered_set<const YXMLItem*>* matching = nullptr);
