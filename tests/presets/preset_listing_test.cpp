/*
 * Builds small preset trees in memory and checks the rows and folder captions that the preset
 * window derives from them. CollectListing gathers pointers to the presets of a folder or of its
 * whole subtree; AddPresetRows then filters, sorts or renames through those pointers, so a rename
 * shows up in the tree itself. Search text is parsed into a YSearchWordList that the options
 * merely point to, so the list has to outlive the call. The caption tests run such a tree through
 * AddFolderTreeItems and UpdateFolderCaptions and compare the finished markup.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/window/FolderTreeItems.h"
#include "presets/window/PresetListing.h"

namespace {

std::string Names(const std::vector<YPresetRow>& rows) {
  std::string text;
  for (const YPresetRow& row : rows) text += (text.empty() ? "" : ",") + Printable(row.caption.GetText());
  return text;
}

YXMLItem* AddNamed(YXMLItem& folder, const char* name, const char* info = nullptr, bool favourite = false) {
  YXMLItem* preset = AddPreset(folder, name, "v");
  if (info != nullptr) preset->SetAttribute(YHashedName("info"), TextValue(YString::FromLatin1(info)));
  if (favourite) preset->SetAttribute(YHashedName("Favourite"), Int32Value(1));
  return preset;
}

// A direct listing without search makes names unique, in the collection; listing again changes
// nothing.
TEST(PresetListing, DuplicateNamesAreRepairedOnceInTheCollection) {
  struct Row {
    std::vector<const char*> names;
    const char* repaired;
    std::int32_t changes;
  };
  // Names are compared without case or accents, and a repaired name counts as taken for the
  // presets after it. In the second row the second "Pad" becomes "Pad A", the third preset then
  // clashes with that and ends as "Pad B", hence two changes.
  const Row rows[] = {
      {{"Bass", "bass"}, "Bass,bass A", 1},
      {{"Pad", "Pad", "Pad A"}, "Pad,Pad A,Pad B", 2},
      {{"Lead Z", "Lead Z"}, "Lead Z,Lead Z A", 1},
      {{"", ""}, ",X", 1},
      {{"\xC9t\xE9", "ete"}, "\xC9t\xE9,ete A", 1},
      {{"a", "b", "c"}, "a,b,c", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.repaired);
    YXMLItem folder(YString("Directory"));
    for (const char* name : row.names) AddNamed(folder, name);
    std::vector<YXMLItem*> listing;
    CollectListing(folder, false, listing);
    std::vector<YPresetRow> shown;
    EXPECT_EQ(AddPresetRows(listing, YPresetListingOptions{}, nullptr, shown), row.changes);
    std::string stored;
    // The index decides on the comma, unlike in Names, because one row starts with an empty name:
    // a test for "no text so far" would give "X" instead of ",X".
    for (std::size_t i = 0; i < listing.size(); ++i)
      stored += (i == 0 ? "" : ",") + Printable(listing[i]->GetAttributeString(YHashedName("name"), YString()));
    EXPECT_EQ(stored, Printable(YString::FromLatin1(row.repaired)));
    shown.clear();
    EXPECT_EQ(AddPresetRows(listing, YPresetListingOptions{}, nullptr, shown), 0) << "a second listing";
  }
  // With a search or auto-open, duplicates stay as they are.
  YXMLItem folder(YString("Directory"));
  AddNamed(folder, "Bass");
  AddNamed(folder, "Bass");
  std::vector<YXMLItem*> listing;
  CollectListing(folder, false, listing);
  YSearchWordList words;
  ParseSearchText(YString("bass"), words);
  for (const YPresetListingOptions options : {YPresetListingOptions{true, false, true, false, nullptr},
                                              YPresetListingOptions{true, false, false, false, &words}}) {
    std::vector<YPresetRow> shown;
    EXPECT_EQ(AddPresetRows(listing, options, nullptr, shown), 0);
    EXPECT_EQ(Names(shown), "Bass,Bass");
  }
}

// Root { p0, Drums { kick (info "drum kick"), snare, Deep { drum loop kick } }, Randomizer { snare r } }.
class PresetSearch : public ::testing::Test {
 protected:
  // The order of creation matters, since the unsorted expectations follow it. "kick" has the word
  // "drum" in its info but not in its name, so a match on that word has to come from the info.
  void SetUp() override {
    AddNamed(root, "p0");
    drums = AddFolder(root, "Drums");
    AddNamed(*drums, "kick", "drum kick", true);
    AddNamed(*drums, "Snare");
    AddNamed(*AddFolder(*drums, "Deep"), "drum loop KICK");
    AddNamed(*AddFolder(root, "Randomizer"), "snare r");
  }
  std::string List(YXMLItem& folder, bool subtree, const char* search, bool favourites = false, bool sorted = false) {
    YSearchWordList words;
    if (search != nullptr) ParseSearchText(YString::FromLatin1(search), words);
    std::vector<YXMLItem*> listing;
    CollectListing(folder, subtree, listing);
    std::vector<YPresetRow> rows;
    YPresetListingOptions options;
    options.showFavourites = favourites;
    options.showSorted = sorted;
    // A null pointer means no search, while a blank search passes an empty word list. Both list
    // the same rows, but UpdateFolderCaptions tells them apart: "(4)" against "(4 of 4)".
    options.words = search != nullptr ? &words : nullptr;
    AddPresetRows(listing, options, nullptr, rows);
    return Names(rows);
  }
  YXMLItem root{YString("ytestpresets")};
  YXMLItem* drums = nullptr;
};

TEST_F(PresetSearch, AlternativesOfWordsInNameAndInfo) {
  struct Row {
    const char* search;
    const char* listed;
  };
  // A bar separates alternatives; the words of one alternative must all occur in the name or info,
  // in whatever order. "drum kick|snare" takes "kick" through its info and both snares through the
  // second alternative, and leaves out "p0".
  const Row rows[] = {
      {"drum kick|snare", "kick,Snare,drum loop KICK,snare r"},
      {"KICK", "kick,drum loop KICK"},
      {"loop drum", "drum loop KICK"},
      {"   ", "p0,kick,Snare,drum loop KICK,snare r"},
      {"nothing", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.search);
    EXPECT_EQ(List(root, true, row.search), row.listed);
  }
  EXPECT_EQ(List(*drums, false, nullptr), "kick,Snare");
  EXPECT_EQ(List(*drums, false, nullptr, true), "kick") << "favourites only";
  EXPECT_EQ(List(root, false, nullptr, true), "");
  EXPECT_EQ(List(*drums, true, nullptr, false, true), "drum loop KICK,kick,Snare") << "sorted, folded";
  EXPECT_EQ(List(*drums, true, nullptr), "kick,Snare,drum loop KICK") << "the collection keeps its order";
}

TEST_F(PresetSearch, FolderCaptionsCountTheirSubtreeAndTheRootLeavesOutRandomizers) {
  SetDesignerModeForTests(true);
  YTreeItem tree{YString()};
  AddFolderTreeItems(tree, root);
  // The switch belongs to no object, so it is turned off again before the captions are counted and
  // before another test runs.
  SetDesignerModeForTests(false);
  struct Row {
    const char* search;
    const char* root;
    const char* drums;
  };
  // The tree holds five presets, but the root shows 4 because "snare r" in "Randomizer" is not
  // counted. It does match "snare", yet the root still shows 3 of 4.
  const Row rows[] = {
      {nullptr, "Root <alpha value=120><i>(4)", "Drums <alpha value=120><i>(3)"},
      {"drum kick|snare", "Root <alpha value=120><i>(3 of 4)", "Drums <alpha value=120><i>(3 of 3)"},
      {"   ", "Root <alpha value=120><i>(4 of 4)", "Drums <alpha value=120><i>(3 of 3)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.search != nullptr ? row.search : "no search");
    YSearchWordList words;
    if (row.search != nullptr) ParseSearchText(YString::FromLatin1(row.search), words);
    UpdateFolderCaptions(tree, row.search != nullptr ? &words : nullptr);
    EXPECT_EQ(Printable(tree.GetCaption().GetText()), std::string("<p singleline=1>") + row.root);
    EXPECT_EQ(Printable(tree.GetFolder(0)->GetCaption().GetText()), std::string("<p singleline=1>") + row.drums);
  }
}

TEST(FolderCaptions, NamesAreEscapedBeforeTheyEnterMarkup) {
  struct Row {
    const char* name;
    const char* shown;
  };
  // With false as the last argument the first count, 2, is shown alone and the 1 beside it must
  // not appear. "<br>" is not escaped like the other tags but becomes a space.
  for (const Row row : {Row{"a<b", "a&lt;b"}, Row{"R&B", "R&amp;B"}, Row{"<cred>x</cred>", "&lt;cred&gt;x&lt;/cred&gt;"},
                        Row{"one<br>two", "one two"}}) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Printable(FolderCaptionMarkup(YString::FromLatin1(row.name), YPresetCounts{2, 1}, false)),
              std::string("<p singleline=1>") + row.shown + " <alpha value=120><i>(2)");
  }
}

}  // namespace
