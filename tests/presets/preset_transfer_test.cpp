/*
 * Sends preset folders through exchange files and checks the operations on the trees that come
 * back. SaveToFile writes a folder to a temporary directory and ReadPresetExchangeFile loads it
 * into another tree, whose presets go into a target through ReplaceFolderContents or
 * MergePresetFolder. ImportAllPresetFilesInto does this for a whole directory. Failures arrive as
 * YException: a single read raises it to the caller, while the import of many files hands it to a
 * callback and goes on. The information prefix and the authors report are tested on parsed trees
 * without files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "presets/manager/PresetMerge.h"
#include "presets/window/PresetTransfer.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// Five presets, two directly in "Mine" and three in "Sub"; the counts of 5 and 10 below rest on
// this. The text is one complete element, so it can be wrapped in another or parsed as a root.
const char* const kExported = R"(<Directory Name="Mine"><preset name="a" info="x"/><preset name="b"/>)"
                              R"(<Directory Name="Sub"><preset name="c"/><preset name="d"/><preset name="e"/>)"
                              R"(</Directory></Directory>)";

}  // namespace

TEST(PresetTransfer, AnExportedFolderReadsBackEqualAndReplacesAFolderCountingEveryPreset) {
  TemporaryFolder folder;
  YXMLItem collection;
  ParseStrictly(collection, std::string("<presets>") + kExported + "</presets>");
  const YXMLItem& exported = *collection.GetFirstSubItem();
  exported.SaveToFile(folder.Path("mine.ypresets"), true);
  // One zlib stream over the whole file.
  EXPECT_EQ(static_cast<unsigned char>(folder.Read("mine.ypresets")[0]), 0x78);
  YXMLItem imported;
  ReadPresetExchangeFile(folder.Path("mine.ypresets"), imported);
  EXPECT_EQ(imported.Compare(exported), 0);

  YXMLItem target;
  ParseStrictly(target, R"(<presets><Directory Name="Other" keep="1"><preset name="old"/></Directory></presets>)");
  YXMLItem& other = *target.GetFirstSubItem();
  // The target folder keeps its own name and attributes and loses "old"; the name "Mine" of the
  // incoming root is not taken over. The count of 5 includes the three presets in "Sub".
  EXPECT_EQ(ReplaceFolderContents(other, imported), 5);
  EXPECT_EQ(TreeText(target), "presets(Directory{Name=Other;keep=1}(preset{name=a;info=x},preset{name=b},"
                              "Directory{Name=Sub}(preset{name=c},preset{name=d},preset{name=e})))");
  // Adding twice adds every preset twice; the sub-folder is merged into its namesake.
  EXPECT_EQ(MergePresetFolder(other, imported, -1, PresetMergeMode::AddAll, false), 5);
  // CountSubItems looks into sub-folders too: four presets directly in the folder and six in "Sub"
  // make 10.
  EXPECT_EQ(other.CountSubItems(YString("preset")), 10);
  EXPECT_EQ(other.CountSubItems(YString("Directory")), 1);
}

TEST(PresetTransfer, TheInformationPrefixIsJoinedDirectlyAndTrimmed) {
  struct Case {
    const char* prefix;
    const char* preset;
    const char* info;  // null: no "info" afterwards
  };
  // No space is put between prefix and text, so "By me" and "word" give "By meword"; the joined
  // text is then trimmed at both ends. An empty prefix changes nothing: " word " keeps its spaces,
  // and a preset without info does not gain an empty one.
  for (const Case& c : {Case{"By me ", R"(<preset name="p" info="word"/>)", "By me word"},
                        Case{"By me", R"(<preset name="p" info="word"/>)", "By meword"},
                        Case{" By me ", R"(<preset name="p"/>)", "By me"},
                        Case{"", R"(<preset name="p"/>)", nullptr},
                        Case{"", R"(<preset name="p" info=" word "/>)", " word "},
                        Case{"x", R"(<preset name="p" info="word  "/>)", "xword"}}) {
    YXMLItem tree;
    ParseStrictly(tree, std::string("<Directory Name=\"D\"><Directory Name=\"S\">") + c.preset + "</Directory></Directory>");
    PrefixPresetInformation(tree, YString::Literal(c.prefix));
    const YXMLItem& preset = *tree.GetFirstSubItem()->GetFirstSubItem();
    const YXMLAttribute* info = preset.GetAttributes().Find(YHashedName("info"));
    if (c.info == nullptr) {
      EXPECT_EQ(info, nullptr) << c.prefix;
    } else {
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(Printable(info->GetValue().AsString()), c.info) << c.prefix;
    }
  }
}

TEST(PresetTransfer, DamagedExportFilesAreRefusedAndLeaveTheTreeAlone) {
  TemporaryFolder folder;
  YXMLItem collection;
  ParseStrictly(collection, kExported);
  collection.SaveToFile(folder.Path("good.ypresets"), true);
  const std::string whole = folder.Read("good.ypresets");
  // The last entry needs the count and character form: a string made from the literal "\0" would
  // be empty and repeat the first case.
  std::vector<std::string> damaged = {"", "not a data tree at all", std::string(1, '\0')};
  for (std::size_t length = 1; length < whole.size(); length += 3) damaged.push_back(whole.substr(0, length));
  for (std::size_t at = 0; at < whole.size(); ++at) {
    std::string flipped = whole;
    // One bit is inverted in each byte in turn, so the damage reaches the zlib header, the
    // compressed data and the checksum at the end.
    flipped[at] = static_cast<char>(flipped[at] ^ 0x04);
    damaged.push_back(flipped);
  }
  int refused = 0;
  for (const std::string& bytes : damaged) {
    folder.Write("bad.ypresets", bytes);
    YXMLItem tree;
    // The tree has content before the read, so a reader that cleared it and then failed would be
    // noticed.
    ParseStrictly(tree, R"(<kept name="k"/>)");
    try {
      ReadPresetExchangeFile(folder.Path("bad.ypresets"), tree);
    } catch (const YException&) {
      ++refused;
      EXPECT_EQ(TreeText(tree), "kept{name=k}");
    }
  }
  // Damaged bytes that still read are let through, so there is no exact number; the bound rules
  // out a reader that accepts nearly everything.
  EXPECT_GT(refused, static_cast<int>(damaged.size()) / 2);
  // Nested 10,000 deep.
  YXMLItem deep;
  YXMLItem* item = &deep;
  for (int i = 0; i < 10000; ++i) item = item->AddSubItem(YString("Directory"));
  deep.SaveToFile(folder.Path("deep.ypresets"), true);
  YXMLItem tree;
  // The depth is refused on reading, not on saving: the file with 10,000 levels was written
  // without an error.
  EXPECT_THROW(ReadPresetExchangeFile(folder.Path("deep.ypresets"), tree), YException);
  EXPECT_THROW(ReadPresetExchangeFile(folder.Path("missing.ypresets"), tree), YException);
}

TEST(PresetTransfer, ImportAllMergesEveryFileWithGroupingAndReportsTheDamagedOne) {
  TemporaryFolder folder;
  YXMLItem one, three;
  ParseStrictly(one, R"(<Directory Name="x"><preset name="a"/><Directory Name="Synth Bass"><preset name="b"/></Directory></Directory>)");
  ParseStrictly(three, R"(<Directory Name="y"><Directory Name="Deep bass"><preset name="c"/></Directory></Directory>)");
  folder.MakeFolder("in/sub");
  one.SaveToFile(folder.Path("in/1.ypresets"), true);
  folder.Write("in/2.ypresets", "damaged");
  three.SaveToFile(folder.Path("in/sub/3.YPRESETS"), true);
  folder.Write("in/4.presets", "not taken");
  YXMLItem target;
  ParseStrictly(target, "<presets/>");
  std::vector<std::string> failures;
  const std::int32_t added = ImportAllPresetFilesInto(target, folder.Path("in"), [&](const YException& e) {
    failures.push_back(Printable(e.GetMessage()));
  });
  // "1.ypresets" brings "a" and "b", and "3.YPRESETS" brings "c", so sub-folders are searched and
  // the extension may be in capitals. "4.presets" is neither imported nor reported as a failure.
  // The roots "x" and "y" vanish, as only their contents are merged, and "Deep bass" joins "Synth
  // Bass" because grouping names both "Bass".
  EXPECT_EQ(added, 3);
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(TreeText(target), "presets(preset{name=a},Directory{Name=Bass}(preset{name=b},preset{name=c}))");
  folder.MakeFolder("empty");
  EXPECT_EQ(ImportAllPresetFilesInto(target, folder.Path("empty"), [](const YException&) {}), 0);
}

TEST(PresetTransfer, AuthorsReport) {
  struct Case {
    const char* presets;
    const char* report;
  };
  // The label is found without regard to case and on later lines too, and the name runs to the end
  // of its line. In the second case "Ann", "ann" and "Ann" count as one author under the first
  // spelling, and "Bob " keeps its trailing space. "Undefined" counts presets without an author
  // line; an empty name after the label is an author of its own, listed as ": 1".
  for (const Case& c :
       {Case{"", "Total: 0\nUndefined: 0\n\n"},
        Case{R"(<preset info="Author: Ann"/><preset info="x&#10;AUTHOR: ann&#10;more"/>)"
             R"(<preset info="author: Ann"/><preset name="none"/><preset info="Author: Bob "/>)",
             "Total: 5\nUndefined: 1\n\nAnn: 3\nBob : 1"},
        Case{R"(<preset info="Author: "/><Directory Name="S"><preset info="Author: Zed&#10;"/></Directory>)",
             "Total: 2\nUndefined: 0\n\n: 1\nZed: 1"}}) {
    YXMLItem tree;
    ParseStrictly(tree, std::string("<Directory Name=\"D\">") + c.presets + "</Directory>");
    EXPECT_EQ(Printable(PresetAuthorsReport(tree)), Printable(YString::Literal(c.report))) << c.presets;
  }
  // A carriage return before the line feed stays part of the name.
  YXMLItem windows;
  windows.AddSubItem(YString("preset"))->SetAttribute(YHashedName("info"), TextValue(YString("Author: Zed\r\nx")));
  EXPECT_EQ(Printable(PresetAuthorsReport(windows)), Printable(YString("Total: 1\nUndefined: 0\n\nZed\r: 1")));
  // Sibling folders are not counted.
  YXMLItem tree;
  ParseStrictly(tree, R"(<presets><Directory Name="A"><preset info="Author: Ann"/></Directory>)"
              R"(<Directory Name="B"><preset info="Author: Bob"/></Directory></presets>)");
  // The report is asked for folder "A" alone, so a walk that ran on to its next sibling would add
  // Bob and give a total of 2.
  EXPECT_EQ(Printable(PresetAuthorsReport(*tree.GetFirstSubItem())),
            Printable(YString("Total: 1\nUndefined: 0\n\nAnn: 1")));
}
