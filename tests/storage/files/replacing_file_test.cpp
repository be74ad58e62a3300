/*
 * Checks that a file is replaced as a whole or not at all. `YReplacingFile` writes to a sibling in
 * the same folder, `Commit` renames it over the target, and destruction without a commit removes
 * it. `ReplaceFileContents` does all of this in one call. The tests list the folder afterwards,
 * because a leftover sibling would not show in the target's contents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/system/YException.h"
#include "storage/files/YReplacingFile.h"
#include "support/ExpectException.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"
#include "support/StringPrinting.h"

namespace {

TEST(ReplacingFile, CommitReplacesTheOldFileAndLeavesNoSibling) {
  TemporaryFolder folder;
  folder.Write("settings", "old");
  // Sets a mode that is known exactly, so that the check at the end can tell whether the new file
  // took it over.
  std::filesystem::permissions(folder.Native("settings"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  {
    YReplacingFile file(folder.Path("settings"));
    file.GetStream().Write("new contents", 12);
    // Until the commit the old file is what readers see.
    EXPECT_EQ(folder.Read("settings"), "old");
    // The two entries are the old file and the sibling being written.
    EXPECT_EQ(folder.List().size(), 2u);
    file.Commit();
  }
  EXPECT_EQ(folder.Read("settings"), "new contents");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"settings"});
  // A private file stays private.
  EXPECT_EQ(std::filesystem::status(folder.Native("settings")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(ReplacingFile, CreatesAFileThatDidNotExist) {
  TemporaryFolder folder;
  ReplaceFileContents(folder.Path("new"), "abc", 3);
  // A null pointer is allowed with length 0 and still creates the file.
  ReplaceFileContents(folder.Path("empty"), nullptr, 0);
  EXPECT_EQ(folder.Read("new"), "abc");
  EXPECT_EQ(folder.Read("empty"), "");
  EXPECT_EQ(folder.List(), (std::vector<std::string>{"empty", "new"}));
}

TEST(ReplacingFile, WithoutCommitTheOldFileStays) {
  TemporaryFolder folder;
  folder.Write("settings", "old");
  try {
    YReplacingFile file(folder.Path("settings"));
    file.GetStream().Write("half", 4);
    // Leaving the block by an exception destroys `file` without a `Commit`.
    throw YException("interrupted");
  } catch (const YException&) {
  }
  EXPECT_EQ(folder.Read("settings"), "old");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"settings"});
}

TEST(ReplacingFile, AFailedWriteKeepsTheOldFile) {
  TemporaryFolder folder;
  folder.Write("settings", "old");
  const std::string large(100000, 'x');
  {
    // The limit of 1000 bytes is far below the 100000 written, so the write has to fail part of
    // the way. If it could not be applied, the test stops here. The block ends the limit before
    // the results are checked.
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.IsApplied());
    try {
      ReplaceFileContents(folder.Path("settings"), large.data(), static_cast<std::int64_t>(large.size()));
      ADD_FAILURE() << "the write past the limit succeeded";
    } catch (const YException& error) {
      EXPECT_EQ(error.GetCode(), kErrorStreamData);
      // `rfind` with position 0 tests for a prefix. The sibling's name continues after "settings."
      // with a part the test does not fix.
      EXPECT_EQ(Printable(error.GetMessage()).rfind("Error writing to file \"" + folder.Native("settings."), 0), 0u) << Printable(error.GetMessage());
    }
  }
  EXPECT_EQ(folder.Read("settings"), "old");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"settings"});
}

TEST(ReplacingFile, AFolderInTheWayIsKept) {
  TemporaryFolder folder;
  // A file cannot be renamed over a folder, so here the sibling is written in full and the failure
  // comes at the rename. The sibling must be gone afterwards all the same.
  std::filesystem::create_directories(folder.Native("settings/inner"));
  try {
    ReplaceFileContents(folder.Path("settings"), "abc", 3);
    ADD_FAILURE() << "replaced a folder";
  } catch (const YException& error) {
    const std::string message = Printable(error.GetMessage());
    EXPECT_EQ(message.rfind("Could not rename file \"" + folder.Native("settings."), 0), 0u) << message;
    EXPECT_NE(message.find("\" to \"" + folder.Native("settings") + "\". Is a directory"), std::string::npos) << message;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder.Native("settings/inner")));
  EXPECT_EQ(folder.List(), std::vector<std::string>{"settings"});
}

TEST(ReplacingFile, AMissingFolderGivesTheCreateMessage) {
  TemporaryFolder folder;
  try {
    // The constructor already creates the sibling, so the failure shows before anything is
    // written, and the message names the sibling and not `settings` itself.
    YReplacingFile file(folder.Path("missing/settings"));
    ADD_FAILURE() << "created a file in a missing folder";
  } catch (const YException& error) {
    EXPECT_EQ(error.GetCode(), kErrorCannotOpen);
    EXPECT_EQ(Printable(error.GetMessage()).rfind("File \"" + folder.Native("missing/settings."), 0), 0u);
  }
}

}  // namespace
