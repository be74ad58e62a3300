/*
 * Turns part of the preset tree into rows for the preset list and writes the counted captions of
 * the folder tree. For a search, the text is parsed into words, UpdateFolderCaptions tests the
 * presets and fills the matching set, and AddPresetRows can use that set instead of testing again.
 * Rows and listings point into the collection, so its items must outlive them. Building rows can
 * rename duplicate presets in the collection; the number of renamed ones is returned, and saving
 * is left to the caller.
 */
#include "presets/window/PresetListing.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "foundation/text/Vocabularies.h"
#include "foundation/text/YFormatter.h"
#include "presets/manager/PresetItems.h"
#include "presets/manager/YPresetOwner.h"
#include "presets/window/YTreeItem.h"
#include "storage/tree/YXMLItem.h"
#include "storage/xml/XMLEntityTable.h"

namespace {

// Limits the steps taken to find a free name for one duplicate.
constexpr std::int32_t kMaxRepairs = 100;

YString Text(const YXMLItem& item, const char* key) {
  return item.GetAttributeString(YHashedName(YString::Literal(key)), YString());
}

// Tests for presence, so an attribute with an empty value counts too.
bool Has(const YXMLItem& item, const char* key) {
  return item.GetAttributes().Find(YHashedName(YString::Literal(key))) != nullptr;
}

// The next candidate of the duplicate repair.
YString NextCandidate(const YString& name) {
  // Repeated calls lead from "Bass" to "Bass A", "Bass B" and on to "Bass Z", then "Bass Z A". A
  // name that already ends in a capital is stepped directly, so "PAD" becomes "PAE".
  if (name.IsEmpty()) return YString::Literal("X");
  const char16_t last = name[name.GetLength() - 1];
  YString next = name;
  if (last >= u'A' && last <= u'Y') {
    YString letter;
    letter.Append(static_cast<char16_t>(last + 1));
    next.ReplaceRange(name.GetLength() - 1, 1, letter);
  } else {
    next.Append(YString::Literal(" A"));
  }
  return next;
}

// The names of one listing, compared with case and accents folded.
struct FoldedNames {
  bool Contains(const YString& name) const {
    // "BASS" counts as taken once "Bass" is listed.
    return std::any_of(names.begin(), names.end(), [&](const YString& held) { return held.CompareNoCase(name) == 0; });
  }
  std::vector<YString> names;
};

// The counts of the item and of every item below it but presets, each preset tested once: an
// item's counts take in its children's.
using FolderCounts = std::unordered_map<const YXMLItem*, YPresetCounts>;
// Works from the bottom up: a folder with 2 presets and a sub-folder with 3 gets a total of 5.
// Without words a preset counts as matching, and the matching set is not filled.
YPresetCounts CountEveryFolder(const YXMLItem& item, const YSearchWordList* words, FolderCounts& counts,
                               std::unordered_set<const YXMLItem*>* matching) {
  YPresetCounts own;
  for (const YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (IsPresetItem(*child)) {
      ++own.total;
      if (words == nullptr) {
        ++own.matching;
      } else if (PresetMatches(*child, *words)) {
        ++own.matching;
        if (matching != nullptr) matching->insert(child);
      }
    }
    // An empty sub-folder gets no entry this way, and WriteFolderCaptions then shows zeros for it.
    if (child->GetFirstSubItem() == nullptr) continue;
    const YPresetCounts inside = CountEveryFolder(*child, words, counts, matching);
    own.total += inside.total;
    own.matching += inside.matching;
  }
  // What lies inside a preset reaches its parent's counts through the return value, without an
  // entry of its own.
  if (!IsPresetItem(item)) counts[&item] = own;
  return own;
}

void WriteFolderCaptions(YTreeItem& item, bool withWords, const FolderCounts& counts) {
  const bool isRoot = item.GetParent() == nullptr;
  YPresetCounts shown;
  if (const YXMLItem* folder = item.GetCollectionItem()) {
    if (const auto found = counts.find(folder); found != counts.end()) shown = found->second;
    if (isRoot) {
      // The root's figures leave out the first direct sub-folder of each of these names: 50
      // presets, 8 of them in "Randomizer", show as 42. The sub-folder's own caption keeps its
      // full count.
      for (const char* randomizer : {"Randomizer", "Randomizer Multi"}) {
        for (const YXMLItem* child = folder->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
          if (!IsFolderItem(*child) || Text(*child, "Name") != YString::Literal(randomizer)) continue;
          if (const auto inside = counts.find(child); inside != counts.end()) {
            shown.total -= inside->second.total;
            shown.matching -= inside->second.matching;
          }
          break;
        }
      }
    }
  }
  YCaptionRef caption;
  caption.Edit().SetMarkupText(FolderCaptionMarkup(isRoot ? YString::Literal("Root") : item.GetName(), shown, withWords));
  item.EditCaption().Edit() = caption.Get();
  for (std::int32_t i = 0; i < item.GetChildCount(); ++i) WriteFolderCaptions(*item.GetFolder(i), withWords, counts);
}

}  // namespace

void ParseSearchText(const YString& text, YSearchWordList& words) {
  YString joined;
  // "warm pad" reaches Parse as "warm&pad".
  for (std::int32_t i = 0; i < text.GetLength(); ++i) joined.Append(text[i] == u' ' ? u'&' : text[i]);
  words.Parse(joined);
}

bool PresetMatches(const YXMLItem& preset, const YSearchWordList& words) {
  YString text = Text(preset, "name");
  // The blank keeps the end of the name and the start of the information from reading as one word.
  text.Append(u' ');
  text.Append(Text(preset, "info"));
  return words.Matches(text);
}

// Appends in tree order, a preset before what lies below it. With subtree it also looks inside
// presets, as CountEveryFolder does.
void CollectListing(YXMLItem& folder, bool subtree, std::vector<YXMLItem*>& listing) {
  for (YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (IsPresetItem(*child)) listing.push_back(child);
    if (subtree) CollectListing(*child, true, listing);
  }
}

std::int32_t AddPresetRows(const std::vector<YXMLItem*>& listing, const YPresetListingOptions& options,
                           YPresetOwner* owner, std::vector<YPresetRow>& rows) {
  std::int32_t repaired = 0;
  FoldedNames listed;
  // Rows that are already there keep their places; the sort below starts from this index.
  const std::size_t first = rows.size();
  const YHashedName nameKey(YString::Literal("name"));
  for (YXMLItem* item : listing) {
    if (!IsPresetItem(*item)) continue;
    if (options.showFavourites && !Has(*item, "Favourite")) continue;
    if (options.namedPresets) {
      YString name = Text(*item, "name");
      if (options.words != nullptr) {
        // The set replaces the test, so it must have been filled with these same words.
        const bool matches = options.matching != nullptr ? options.matching->count(item) != 0
                                                         : PresetMatches(*item, *options.words);
        if (!matches) continue;
      } else if (!options.autoOpen) {
        // With "Bass", "bass" and "Bass A" in this order, the second becomes "bass A" and the
        // third "Bass B". Presets left out by the favourites filter take no part in this.
        if (listed.Contains(name)) {
          YString candidate = name;
          for (std::int32_t tries = 0; tries < kMaxRepairs; ++tries) {
            candidate = NextCandidate(candidate);
            if (!listed.Contains(candidate)) break;
          }
          // Changes the preset in the collection itself, not just its row.
          item->SetAttributeString(nameKey, candidate);
          name = candidate;
          ++repaired;
        }
        listed.names.push_back(name);
      }
    }
    YPresetRow row;
    if (owner != nullptr) owner->ReadPresetName(*item, row.caption);
    else if (Has(*item, "name")) row.caption.SetText(Text(*item, "name"));
    // Presets without a name are listed as such, not hidden.
    if (row.caption.GetText().IsEmpty()) row.caption.SetText(YString::Literal("Unnamed preset"));
    // The max keeps a negative lookup result from turning into a huge unsigned icon number.
    if (options.namedPresets && Has(*item, "Favourite"))
      row.caption.Edit().SetStdIcon(static_cast<std::uint32_t>(std::max(0, Vocabularies::Icon.Lookup(YString::Literal("heartfull")))));
    row.preset = item;
    rows.push_back(std::move(row));
  }
  if (options.showSorted) {
    // Captions are shared references, copied but never assigned: the rows are put back in order.
    std::vector<std::size_t> order(rows.size() - first);
    // These are positions in rows: with first at 2 and four rows, order holds 2 and 3.
    std::iota(order.begin(), order.end(), first);
    // Compares the captions as shown, which the owner may have written, not the stored names.
    // Being stable, it keeps equal captions in listing order.
    std::stable_sort(order.begin(), order.end(), [&rows](std::size_t a, std::size_t b) {
      return rows[a].caption.GetText().CompareNoCase(rows[b].caption.GetText()) < 0;
    });
    std::vector<YPresetRow> sorted;
    sorted.reserve(order.size());
    // Copied out before rows is cut back, since order refers to positions in it.
    for (const std::size_t index : order) sorted.push_back(rows[index]);
    while (rows.size() > first) rows.pop_back();
    for (const YPresetRow& row : sorted) rows.push_back(row);
  }
  return repaired;
}

YString NameMarkup(const YString& name) {
  YString shown = name;
  const YString lineBreak = YString::Literal("<br>");
  // Line breaks are replaced before the escaping, which would change their brackets so that they
  // were no longer found. The search resumes at at + 1, just past the inserted blank.
  for (std::int32_t at = shown.Find(lineBreak, 0); at >= 0; at = shown.Find(lineBreak, at + 1))
    shown.ReplaceRange(at, lineBreak.GetLength(), YString::Literal(" "));
  YString escaped;
  EscapeXMLText(escaped, shown);
  return escaped;
}

YString FolderCaptionMarkup(const YString& name, const YPresetCounts& counts, bool withWords) {
  const YString escaped = NameMarkup(name);
  // With 3 matching of 12, a search shows "(3 of 12)"; without words the caption shows "(12)".
  if (withWords)
    return StartFormat(YString::Literal("<p singleline=1>{0} <alpha value=120><i>({1} of {2})"))
        .ArgString(escaped)
        .ArgInt(counts.matching)
        .ArgInt(counts.total)
        .GetResult();
  return StartFormat(YString::Literal("<p singleline=1>{0} <alpha value=120><i>({1})"))
      .ArgString(escaped)
      .ArgInt(counts.total)
      .GetResult();
}

void UpdateFolderCaptions(YTreeItem& item, const YSearchWordList* words,
                          std::unordered_set<const YXMLItem*>* matching) {
  FolderCounts counts;
  // One pass over the collection serves the captions of the whole item tree. The matching set is
  // added to and not cleared here.
  if (const YXMLItem* folder = item.GetCollectionItem()) CountEveryFolder(*folder, words, counts, matching);
  WriteFolderCaptions(item, words != nullptr, counts);
}
