/*
 * CountSearchMatches is run on a small library of nested folders and compared with counts worked
 * out by hand. A search is a list of word groups: an item matches when all words of at least one
 * group occur in its name and info, and an empty search matches every item of the wanted kind.
 */
#include <gtest/gtest.h>

#include "storage/search/YSearchWordList.h"
#include "storage/tree/YXMLItem.h"
#include "support/Trees.h"

namespace {

// A null name or info leaves the attribute out altogether, which is not the same as an empty text.
YXMLItem* AddPreset(YXMLItem& folder, const char* name, const char* info) {
  YXMLItem* preset = folder.AddSubItem("preset");
  if (name != nullptr) preset->SetAttribute("name", TextValue(YString::Literal(name)));
  if (info != nullptr) preset->SetAttribute("info", TextValue(YString::Literal(info)));
  return preset;
}

// Presets in folders of folders; one preset holds a preset of its own.
void BuildLibrary(YXMLItem& root) {
  AddPreset(root, "Warm Bass", "analog");
  YXMLItem* folder = root.AddSubItem("folder");
  AddPreset(*folder, "Lead", "bright and WARM");
  YXMLItem* inner = folder->AddSubItem("folder");
  AddPreset(*inner, nullptr, nullptr);
  // The inner call returns the "Pad" preset, so "Nested" becomes its child and shows that the
  // count goes on below a match.
  AddPreset(*AddPreset(*inner, "Pad", "bass"), "Nested", "warm");
  inner->AddSubItem("PRESET")->SetAttribute("name", TextValue("Warm Keys"));
  root.AddSubItem("other")->SetAttribute("name", TextValue("Warm"));
}

TEST(CountSearchMatches, CountsMatchingItemsAtEveryDepth) {
  YXMLItem root("library");
  BuildLibrary(root);
  struct Row {
    std::vector<std::vector<const char*>> groups;
    std::int32_t count;
  };
  // Six presets exist, "PRESET" included, while "other" has the wrong item name. "warm" finds Warm
  // Bass, Lead and Nested through their info or name, and Warm Keys, hence 4. The single blank
  // finds all six because it joins even two absent attributes.
  const Row rows[] = {
      {{}, 6},
      {{{}}, 6},
      {{{"warm"}}, 4},
      {{{"warm", "bass"}}, 1},
      {{{"warm", "bass"}, {"pad"}}, 2},
      // Name and info are joined by one blank.
      {{{"bass analog"}}, 1},
      {{{"lead bright"}}, 1},
      {{{" "}}, 6},
      {{{"none"}}, 0},
  };
  for (const Row& row : rows) {
    YSearchWordList search;
    for (const auto& group : row.groups) {
      search.AddGroup();
      for (const char* word : group) search.AddWord(YString::Literal(word), false);
    }
    EXPECT_EQ(root.CountSearchMatches("preset", "name", "info", search), row.count)
        << row.groups.size() << " groups, first word " << (row.groups.empty() || row.groups[0].empty() ? "-" : row.groups[0][0]);
  }
}

TEST(CountSearchMatches, TheItemItselfIsNotCounted) {
  YXMLItem preset("preset");
  preset.SetAttribute("name", TextValue("Warm"));
  EXPECT_EQ(preset.CountSearchMatches("preset", "name", "info", YSearchWordList()), 0);
  YXMLItem* folder = preset.AddSubItem("folder");
  AddPreset(*folder, "x", nullptr);
  // Only items below the starting point count, so the preset above the folder adds nothing.
  EXPECT_EQ(folder->CountSearchMatches("preset", "name", "info", YSearchWordList()), 1);
}

}  // namespace
