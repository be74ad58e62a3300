/*
 * Lists the presets of a collection tree in a fixed order and translates between a preset, its
 * position in that list and a text ID. CollectPresetItems makes the list; GetPresetID and
 * FindPresetByID take it as an argument and must be given the same one for position IDs to agree.
 * An ID is the path of names joined by "~", or "~" and the position for a preset without a name.
 */
#include "presets/manager/PresetItems.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"
#include "presets/manager/PresetCollectionWalk.h"
#include "storage/tree/YXMLItem.h"

namespace {

const YHashedName& FolderNameKey() {
  static const YHashedName key("Name");
  return key;
}

// Names of other lengths are told apart without folding.
bool IsNamed(const YXMLItem& item, const YString& name) {
  const YString& own = item.GetName();
  return own.GetLength() == name.GetLength() && (own == name || own.CompareNoCase(name) == 0);
}

const YString& PresetItemName() {
  static const YString name = YString::Literal("preset");
  return name;
}

const YString& FolderItemName() {
  static const YString name = YString::Literal("Directory");
  return name;
}

void CollectBelow(YXMLItem& folder, YPresetList& list, bool skipRandomizer, std::int32_t depth) {
  // The starting folder counts as depth 1, so the recursion is bounded by the limit that
  // WalkCollection keeps too.
  if (depth > kMaxCollectionDepth) ThrowCollectionTooDeep();
  std::vector<std::pair<YString, YXMLItem*>> folders;
  const YXMLItem* randomizer = nullptr;
  const YXMLItem* randomizerMulti = nullptr;
  for (YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (IsNamed(*child, PresetItemName())) {
      // Presets enter the list at once and folders wait for the sort, so a folder's own presets
      // come before those of its sub-folders.
      list.push_back(child);
    } else if (IsNamed(*child, FolderItemName())) {
      YString name = child->GetAttributeString(FolderNameKey(), YString());
      if (skipRandomizer) {
        // Only the first folder of this name is left out; a second one is collected like any other
        // folder.
        if (randomizer == nullptr && name.CompareNoCase(YString::Literal("Randomizer")) == 0) {
          randomizer = child;
          continue;
        }
        if (randomizerMulti == nullptr && name.CompareNoCase(YString::Literal("Randomizer Multi")) == 0) {
          randomizerMulti = child;
          continue;
        }
      }
      folders.emplace_back(std::move(name), child);
    }
  }
  if (folders.size() > 1)
    std::stable_sort(folders.begin(), folders.end(),
                   [](const auto& a, const auto& b) { return a.first.CompareNoCase(b.first) < 0; });
  // Passing false limits the skipping to folders directly below the starting one: a "Randomizer"
  // folder deeper down is collected.
  for (const auto& entry : folders) CollectBelow(*entry.second, list, false, depth + 1);
}

// The first child of that item name whose "Name" equals the text, accents and case folded.
YXMLItem* FindNamedChild(YXMLItem& folder, const YString& itemName, const YString& name) {
  for (YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (!IsNamed(*child, itemName)) continue;
    const YXMLAttribute* attribute = child->GetAttributes().Find(FolderNameKey());
    // An item without the attribute never matches, not even an empty name.
    if (attribute == nullptr) continue;
    if (SameFoldedName(attribute->GetValue().AsString(), name)) return child;
  }
  return nullptr;
}

// "-", then digits, up to the first other unit; held inside int32.
std::int64_t ReadDecimal(const YString& text, std::int32_t start) {
  std::int32_t at = start;
  const bool negative = at < text.GetLength() && text[at] == u'-';
  if (negative) ++at;
  std::int64_t value = 0;
  for (; at < text.GetLength() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    // Held at the limit after each digit, so the next step can't overflow 64 bits however long the
    // text is: "9999999999" reads as 2147483647.
    value = std::min<std::int64_t>(value * 10 + (text[at] - u'0'), std::numeric_limits<std::int32_t>::max());
  }
  return negative ? -value : value;
}

}  // namespace

bool IsPresetItem(const YXMLItem& item) { return IsNamed(item, PresetItemName()); }

bool IsFolderItem(const YXMLItem& item) { return IsNamed(item, FolderItemName()); }

bool SameFoldedName(const YString& a, const YString& b) {
  return a.GetLength() == b.GetLength() && a.CompareNoCaseAt(0, b, 0, a.GetLength()) == 0;
}

void CollectPresetItems(YXMLItem& folder, YPresetList& list, bool skipRandomizer) {
  CollectBelow(folder, list, skipRandomizer, 1);
}

std::int32_t FindInPresetList(const YPresetList& list, const YXMLItem* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  return found == list.end() ? -1 : static_cast<std::int32_t>(found - list.begin());
}

YString GetPresetPath(const YXMLItem& item) {
  YString path = item.GetAttributeString(FolderNameKey(), YString());
  // Stops before the root, whose name is not part of the path: preset "Warm" in folder "Bass"
  // inside "Synth" gives "Synth~Bass~Warm".
  for (const YXMLItem* folder = item.GetParent(); folder != nullptr && folder->GetParent() != nullptr;
       folder = folder->GetParent()) {
    YString longer = folder->GetAttributeString(FolderNameKey(), YString());
    longer.Append(u'~');
    longer.Append(path);
    path = std::move(longer);
  }
  return path;
}

YString GetPresetID(const YXMLItem& item, const YPresetList& list) {
  if (item.GetAttributes().Find(FolderNameKey()) != nullptr) return GetPresetPath(item);
  YString id = YString::Literal("~");
  // A nameless preset that is not in the list gets "~-1", which FindPresetByID answers with -1. A
  // position ID holds only as long as the list keeps its order.
  id.Append(FormatInteger(FindInPresetList(list, &item), 10, 0, u' '));
  return id;
}

std::int32_t FindPresetByID(YXMLItem& root, const YPresetList& list, const YString& id) {
  if (id.IsEmpty()) return -1;
  const auto count = static_cast<std::int64_t>(list.size());
  // A leading "~" marks a position: "~3" is the fourth entry, and a position outside the list
  // gives -1.
  if (id[0] == u'~') {
    const std::int64_t position = ReadDecimal(id, 1);
    return position >= 0 && position < count ? static_cast<std::int32_t>(position) : -1;
  }
  YStringList parts;
  id.Split(u'~', parts);
  if (parts.GetCount() == 0) return -1;
  YXMLItem* folder = &root;
  // All parts but the last name folders, each looked up inside the one before; an ID of one part
  // is a preset directly below the root.
  for (std::int32_t i = 0; i + 1 < parts.GetCount(); ++i) {
    folder = FindNamedChild(*folder, FolderItemName(), parts[i]);
    if (folder == nullptr) return -1;
  }
  const YXMLItem* preset = FindNamedChild(*folder, PresetItemName(), parts[parts.GetCount() - 1]);
  // A preset that is in the tree but was left out of the list, such as one in a skipped randomizer
  // folder, also gives -1.
  return preset == nullptr ? -1 : FindInPresetList(list, preset);
}
