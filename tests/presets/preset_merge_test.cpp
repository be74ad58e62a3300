/*
 * Merges one small preset folder into another and compares the resulting tree as text, together
 * with the number MergePresetFolder returns. The cases cover how a preset finds its counterpart
 * (by name, value bytes or attributes), what a replacement keeps, where new items land, how the
 * exchange index is written and how grouping renames folders. The returned number counts incoming
 * presets, whether replaced or appended, and leaves folders out. With grouping on, the source tree
 * is changed as well as the destination.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/system/YException.h"
#include "presets/manager/PresetMerge.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// A packed preset: the bytes as its value, "compressed" 1.
YXMLItem& AddPacked(YXMLItem& folder, const char* name, const std::string& bytes) {
  YXMLItem* preset = folder.AddSubItem(YString("preset"));
  // A null name leaves the attribute out altogether. That differs from an empty name: a preset
  // without the attribute is matched by its bytes or attributes, one with an empty name by that
  // name.
  if (name != nullptr) preset->SetAttribute(YHashedName("name"), TextValue(YString::Literal(name)));
  YVariant one;
  one.SetInt8(1);
  preset->SetAttribute(YHashedName("compressed"), one);
  preset->SetValueBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()), false);
  return *preset;
}

// An index of -1 leaves no "ExchangeIndex" in the results below, while 0 is written to the
// incoming presets, so 0 is a real index and does not mean "none".
std::int32_t Merge(YXMLItem& destination, YXMLItem& source, std::int32_t index, PresetMergeMode mode,
                   bool group = false) {
  return MergePresetFolder(destination, source, index, mode, group);
}

}  // namespace

TEST(PresetMerge, ReplaceMatchesNamesWithoutCaseAndTheLaterNamesakeWins) {
  YXMLItem destination, source;
  ParseStrictly(destination, R"(<c><preset name="Pad" info="old" value="1"/><preset name="Lead" value="2"/></c>)");
  ParseStrictly(source, R"(<c><preset name="pad" value="3"/><preset name="PAD" value="4"/><preset name="New" value="5"/>)"
                R"(<preset name="New" value="6"/></c>)");
  // Four incoming presets are counted although the folder grows by two. "pad" replaces "Pad" and
  // "PAD" then replaces that, so value 4 remains and the old info is gone. The two "New" do not
  // replace each other, because counterparts are sought among the presets the folder already had.
  EXPECT_EQ(Merge(destination, source, -1, PresetMergeMode::Replace), 4);
  // An unpacked preset replaces the whole item; presets the folder lacked are all appended.
  EXPECT_EQ(TreeText(destination), "c(preset{name=PAD;value=4},preset{name=Lead;value=2},preset{name=New;value=5},"
                                   "preset{name=New;value=6})");
}

TEST(PresetMerge, APackedPresetReplacesOnlyTheValue) {
  YXMLItem destination, source;
  ParseStrictly(destination, R"(<c><preset name="Pad" info="mine" Favourite="1"><setting/></preset></c>)");
  // The source brings an info of its own, so a replacement of the whole item would be noticed
  // below: "mine" has to survive.
  AddPacked(source, "pad", "new bytes").SetAttribute(YHashedName("info"), TextValue(YString("theirs")));
  EXPECT_EQ(Merge(destination, source, 0, PresetMergeMode::Replace), 1);
  const YXMLItem& preset = *destination.GetFirstSubItem();
  // The "setting" child goes together with the old value, while the name, info and favourite mark
  // stay.
  EXPECT_EQ(preset.GetSubItemCount(), 0);
  EXPECT_EQ(Printable(preset.GetAttributeString(YHashedName("name"), YString())), "Pad");
  EXPECT_EQ(Printable(preset.GetAttributeString(YHashedName("info"), YString())), "mine");
  EXPECT_TRUE(preset.GetAttributes().Find(YHashedName("Favourite")) != nullptr);
  EXPECT_EQ(preset.GetAttributes().Find(YHashedName("compressed"))->GetValue().AsInt32(), 1);
  EXPECT_EQ(preset.GetValue().AsString(), source.GetFirstSubItem()->GetValue().AsString());
  const YXMLAttribute* index = preset.GetAttributes().Find(YHashedName("ExchangeIndex"));
  ASSERT_NE(index, nullptr);
  // The type is checked as well as the number, because presets inside a folder that is added whole
  // get the same index as text.
  EXPECT_EQ(index->GetValue().GetType(), YVariant::Int32);
  EXPECT_EQ(index->GetValue().AsInt32(), 0);
}

TEST(PresetMerge, KeysOfNamelessAndEmptyNamedPresets) {
  struct Case {
    const char* destination;
    const char* source;
    std::int32_t presetsAfter;
  };
  // Empty names match each other and never fall back to the content; nameless presets without a
  // value match by their attributes but "ExchangeIndex", in stored order.
  for (const Case& c : {Case{R"(<c><preset name="" info="a"/></c>)", R"(<c><preset name="" info="b"/></c>)", 1},
                        Case{R"(<c><preset info="a" ExchangeIndex="3"/></c>)", R"(<c><preset info="a"/></c>)", 1},
                        Case{R"(<c><preset info="a" x="1"/></c>)", R"(<c><preset x="1" info="a"/></c>)", 2},
                        Case{R"(<c><preset info="a"/></c>)", R"(<c><preset name="" info="a"/></c>)", 2}}) {
    YXMLItem destination, source;
    ParseStrictly(destination, c.destination);
    ParseStrictly(source, c.source);
    // The call returns 1 whether the preset was replaced or appended, so the item count has to
    // tell the two apart: 1 means matched, 2 means appended. In the last case a missing name and
    // an empty one do not match, although the info is equal.
    EXPECT_EQ(Merge(destination, source, -1, PresetMergeMode::Replace), 1) << c.source;
    EXPECT_EQ(destination.GetSubItemCount(), c.presetsAfter) << c.source;
  }
}

TEST(PresetMerge, NamelessPackedPresetsMatchByTheirBytes) {
  YXMLItem destination, source;
  AddPacked(destination, nullptr, "same").SetAttribute(YHashedName("info"), TextValue(YString("one")));
  AddPacked(source, nullptr, "same").SetAttribute(YHashedName("info"), TextValue(YString("two")));
  AddPacked(source, nullptr, "other");
  // "same" finds its counterpart although the infos differ, and since a packed preset replaces
  // only the value, the info "one" stays. "other" has no counterpart and is appended, which makes
  // two items.
  EXPECT_EQ(Merge(destination, source, -1, PresetMergeMode::Replace), 2);
  EXPECT_EQ(destination.GetSubItemCount(), 2);
  EXPECT_EQ(Printable(destination.GetFirstSubItem()->GetAttributeString(YHashedName("info"), YString())), "one");
}

TEST(PresetMerge, NamelessPresetsWithContentCannotBeMerged) {
  // One such preset on either side is enough to raise: the first round puts it in the destination,
  // the second in the source. It has no name and no value to be matched by, and its child rules
  // out matching by attributes.
  for (const bool inDestination : {true, false}) {
    YXMLItem destination, source;
    const char* nameless = R"(<c><preset info="x"><setting/></preset></c>)";
    ParseStrictly(destination, inDestination ? nameless : "<c/>");
    ParseStrictly(source, inDestination ? R"(<c><preset name="a"/></c>)" : nameless);
    try {
      Merge(destination, source, -1, PresetMergeMode::Replace);
      // Reached when Merge returns normally; without this line the test would pass even if nothing
      // was raised.
      ADD_FAILURE() << "merged";
    } catch (const YException& e) {
      EXPECT_EQ(Printable(e.GetMessage()), "Cannot merge presets without names.");
    }
  }
}

TEST(PresetMerge, AFolderMergedIntoItselfWithAddAllDoublesPresetsNotFolders) {
  YXMLItem destination, source;
  const char* tree = R"(<c><preset name="a"/><Directory Name="Sub"><preset name="b"/>)"
                     R"(<Directory Name="Deep"><preset name="c"/></Directory></Directory></c>)";
  ParseStrictly(destination, tree);
  ParseStrictly(source, tree);
  // "Sub" and "Deep" find their namesakes, so the merge goes down into them instead of adding
  // folders. Then "a", "b" and "c" are appended once, at their own level, which makes 3.
  EXPECT_EQ(Merge(destination, source, -1, PresetMergeMode::AddAll), 3);
  // Each level's copies follow its old items.
  EXPECT_EQ(TreeText(destination), "c(preset{name=a},Directory{Name=Sub}(preset{name=b},Directory{Name=Deep}("
                                   "preset{name=c},preset{name=c}),preset{name=b}),preset{name=a})");
}

TEST(PresetMerge, NewPresetsComeBeforeNewFoldersAfterTheOldItems) {
  YXMLItem destination, source;
  ParseStrictly(destination, R"(<c><Directory Name="Old"/><preset name="x"/></c>)");
  ParseStrictly(source, R"(<c><Directory Name="New"><preset name="n1"/><preset name="n2"/></Directory><preset name="y"/></c>)");
  // The source lists its folder before "y", so the result shows that the order is changed on
  // purpose. The count of 3 is "y" plus the two presets inside the new folder.
  EXPECT_EQ(Merge(destination, source, 0, PresetMergeMode::Replace), 3);
  // A folder added whole carries the index as text on every preset inside it.
  EXPECT_EQ(TreeText(destination), "c(Directory{Name=Old},preset{name=x},preset{name=y;ExchangeIndex=0},"
                                   "Directory{Name=New}(preset{name=n1;ExchangeIndex=0},"
                                   "preset{name=n2;ExchangeIndex=0}))");
  // The tree text prints "ExchangeIndex=0" for both kinds of value, so the types are read from the
  // items themselves.
  const YXMLItem* added = destination.GetLastSubItem();
  EXPECT_EQ(added->GetFirstSubItem()->GetAttributes().Find(YHashedName("ExchangeIndex"))->GetValue().GetType(),
            YVariant::String);
  EXPECT_EQ(destination.GetFirstSubItem()->GetNext()->GetNext()->GetAttributes()
                .Find(YHashedName("ExchangeIndex"))->GetValue().GetType(),
            YVariant::Int32);
}

TEST(PresetMerge, GroupingRenamesIncomingFoldersByTheFirstKeyword) {
  // A keyword is found inside a word and without regard to case: "Harp" contains "arp" and becomes
  // "Arp".
  for (const auto& [name, category] :
       {std::pair{"Synth Bass", "Bass"}, std::pair{"Harp", "Arp"}, std::pair{"Effects", "FX"},
        std::pair{"Ambient", "Ambient"}, std::pair{"DRONING", "Drones"}, std::pair{"my strings", "Strings"}}) {
    EXPECT_EQ(Printable(GroupedFolderName(YString::Literal(name))), category) << name;
  }
  YXMLItem destination, source;
  ParseStrictly(destination, "<c/>");
  ParseStrictly(source, R"(<c><Directory Name="Bass 1"><Directory Name="Soft pads"/></Directory>)"
                R"(<Directory Name="Sub Bass"/></c>)");
  EXPECT_EQ(Merge(destination, source, -1, PresetMergeMode::AddAll, true), 0);
  // Two folders of one category that the destination lacks are both appended; grouping reaches
  // every depth through the source.
  EXPECT_EQ(TreeText(destination), "c(Directory{Name=Bass}(Directory{Name=Soft pads}),Directory{Name=Bass})");
  // The renaming happens in the source tree itself, so the caller gets it back changed. Whoever
  // needs the incoming names afterwards has to keep a copy.
  EXPECT_EQ(TreeText(source), "c(Directory{Name=Bass}(Directory{Name=Soft pads}),Directory{Name=Bass})");
}

TEST(PresetMerge, GroupingAppliesBelowAMatchedFolder) {
  YXMLItem destination, source;
  ParseStrictly(destination, R"(<c><Directory Name="Bass"/></c>)");
  ParseStrictly(source, R"(<c><Directory Name="Sub Bass"><Directory Name="Soft pads"><preset name="p"/></Directory>)"
                R"(</Directory></c>)");
  // "Sub Bass" is renamed to "Bass" before the lookup, so it matches the existing folder instead
  // of being appended. The merge then goes down into that folder and renames "Soft pads" to "Pad"
  // on the way; only the preset "p" is counted.
  EXPECT_EQ(Merge(destination, source, -1, PresetMergeMode::AddAll, true), 1);
  EXPECT_EQ(TreeText(destination), "c(Directory{Name=Bass}(Directory{Name=Pad}(preset{name=p})))");
}

TEST(PresetMerge, AnEmptySourceChangesNothing) {
  YXMLItem destination, source;
  ParseStrictly(destination, R"(<c><preset name="a"/><Directory Name="D"/></c>)");
  // "other" is neither a preset nor a "Directory", so it is passed over although it bears the name
  // of an existing preset. The index 0 must not be written to the old presets either.
  ParseStrictly(source, R"(<c><other name="a"/></c>)");
  const std::string before = TreeText(destination);
  EXPECT_EQ(Merge(destination, source, 0, PresetMergeMode::Replace), 0);
  EXPECT_EQ(TreeText(destination), before);
}

TEST(PresetMerge, FoldersWithoutNamesRaise) {
  YXMLItem destination, source;
  ParseStrictly(destination, "<c/>");
  // Folders are matched by name, so one without a name raises even when the destination is empty
  // and has nothing to match.
  ParseStrictly(source, R"(<c><Directory/></c>)");
  EXPECT_THROW(Merge(destination, source, -1, PresetMergeMode::AddAll), YException);
}

TEST(PresetMerge, DeepNestingRaisesInsteadOfRecursing) {
  // Matching chains on both sides, 10,000 folders deep.
  YXMLItem destination, source;
  // Both chains carry the same name at every level, so the merge has a matching pair to follow all
  // the way down. Recursion without a limit could exhaust the stack and end the whole test program
  // instead of raising.
  for (YXMLItem* root : {&destination, &source}) {
    YXMLItem* folder = root;
    for (int i = 0; i < 10000; ++i) {
      folder = folder->AddSubItem(YString("Directory"));
      folder->SetAttribute(YHashedName("Name"), TextValue(YString("d")));
    }
  }
  EXPECT_THROW(Merge(destination, source, 0, PresetMergeMode::Replace), YException);
  // Added whole into an empty folder, the deep chain is refused before it is copied.
  YXMLItem empty;
  EXPECT_THROW(Merge(empty, source, 0, PresetMergeMode::Replace), YException);
  // A copy that was broken off halfway would leave an item here.
  EXPECT_EQ(empty.GetSubItemCount(), 0);
}

TEST(PresetMerge, StampExchangeIndexWritesTextOnPresetsOfFoldersOnly) {
  YXMLItem folder;
  ParseStrictly(folder, R"(<c><preset name="a" ExchangeIndex="9"><preset name="inner"/></preset>)"
                R"(<Directory Name="D"><preset name="b"/></Directory><other><preset name="c"/></other></c>)");
  // Two presets are written: "a", whose 9 is overwritten, and "b" one folder down. The walk goes
  // down through "Directory" items, so "inner" inside a preset and "c" inside "other" are neither
  // changed nor counted.
  EXPECT_EQ(StampExchangeIndex(folder, YString("7")), 2);
  EXPECT_EQ(TreeText(folder), "c(preset{name=a;ExchangeIndex=7}(preset{name=inner}),"
                              "Directory{Name=D}(preset{name=b;ExchangeIndex=7}),other(preset{name=c}))");
}
