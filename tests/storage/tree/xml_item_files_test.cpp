/*
 * Trees go to real files in a temporary folder and come back through LoadFromFile, which finds out
 * for itself how the data was stored. FillTree builds the content, and its "name" attribute holds
 * "&", "<" and ">" so that the XML saves have to escape something. The failure cases compare the
 * folder's bytes before and after, because a save may replace an old file only once the new one is
 * complete.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/system/YException.h"
#include "storage/tree/DisableYBX.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"
#include "support/Trees.h"

namespace {

void FillTree(YXMLItem& root, std::int32_t bands) {
  for (std::int32_t i = 0; i < bands; ++i) {
    YXMLItem* band = root.AddSubItem("band");
    band->SetAttribute("index", Int32Value(i));
    band->SetAttribute("gain", DoubleValue(i * 0.5));
    band->SetAttribute("name", TextValue(YString("a & b <c>")));
  }
}

// Every way of saving, read back by the one loader.
TEST(TreeFiles, EachFormRoundTripsThroughAFile) {
  TemporaryFolder folder;
  YXMLItem saved("preset");
  FillTree(saved, 20);
  struct Row {
    const char* form;
    bool xml;
    bool compress;
  };
  // The form is also the file name, so the four saves never overwrite one another and "ybx" is
  // still there for the byte comparison after the loop.
  const Row rows[] = {{"ybx", false, false}, {"ybx.z", false, true}, {"xml", true, false}, {"xml.z", true, true}};
  for (const Row& row : rows) {
    const YString path = folder.Path(row.form);
    if (row.xml) {
      saved.SaveXMLFile(path, row.compress);
    } else {
      saved.SaveToFile(path, row.compress);
    }
    YXMLItem loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Compare(saved), 0) << row.form;
    // Both sides are booleans: the three other rows must also prove that they do not start with an
    // XML declaration.
    EXPECT_EQ(std::string(folder.Read(row.form)).substr(0, 5) == "<?xml", row.xml && !row.compress) << row.form;
  }
  // Saving as YBX stores what the stream saver writes, byte for byte.
  EXPECT_EQ(folder.Read("ybx"), SavedBytes(saved, false));
}

TEST(TreeFiles, SaveToFileWritesXMLWhileYBXIsDisabled) {
  TemporaryFolder folder;
  YXMLItem saved("settings");
  FillTree(saved, 2);
  SetDisableYBX(1);
  saved.SaveToFile(folder.Path("settings"), false);
  // The switch belongs to no tree, so it would otherwise stay on for later saves.
  SetDisableYBX(0);
  EXPECT_EQ(folder.Read("settings").substr(0, 5), "<?xml");
}

TEST(TreeFiles, LoadingAMissingFileRaisesTheOpenMessage) {
  TemporaryFolder folder;
  YXMLItem tree("kept");
  ExpectYException([&] { tree.LoadFromFile(folder.Path("missing")); },
                   "File \"" + folder.Native("missing") + "\" could not be opened. Make sure that it exists.\\u000AError: \"No such file or directory\".",
                   kErrorCannotOpen);
}

// The old file survives a save that fails while the tree is turned into bytes, and one that fails
// while the bytes go to the disk.
TEST(TreeFiles, AFailedSaveKeepsTheOldFile) {
  TemporaryFolder folder;
  YXMLItem old("preset");
  FillTree(old, 3);
  old.SaveToFile(folder.Path("preset"), true);
  const std::string oldBytes = folder.Read("preset");

  YXMLItem unnamed;
  unnamed.AddSubItem("band");
  ExpectYException([&] { unnamed.SaveXMLFile(folder.Path("preset"), false); }, "XML entity cannot have empty name.");
  EXPECT_EQ(folder.Read("preset"), oldBytes);

  YXMLItem large("preset");
  FillTree(large, 5000);
  {
    // Sixteen bytes more than the old file is far too little for 5000 bands, so both saves break
    // off while writing.
    FileSizeLimit limit(oldBytes.size() + 16);
    ASSERT_TRUE(limit.IsApplied());
    EXPECT_THROW(large.SaveToFile(folder.Path("preset"), false), YException);
    EXPECT_THROW(large.SaveXMLFile(folder.Path("preset"), false), YException);
  }
  EXPECT_EQ(folder.Read("preset"), oldBytes);
  // One name in the list means that no failed save left a partial file behind.
  EXPECT_EQ(folder.List(), std::vector<std::string>{"preset"});
  YXMLItem loaded;
  loaded.LoadFromFile(folder.Path("preset"));
  EXPECT_EQ(loaded.Compare(old), 0);
}

}  // namespace
