#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/system/YException.h"
#include "storage/files/YReplacingFile.h"
#include "support/ExpectException.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"
#include "support/StringPrinting.h"

namespace {

TEST(ReplacingFile, CommitReplacesTheOldFileAndLeavesNoSibling) {
  ScratchFolder folder;
  folder.WriteFile("settings", "old");
  std::filesystem::permissions(folder.Path("settings"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  {
    YReplacingFile file(folder.Name("settings"));
    file.GetStream().Write("new contents", 12);
    // Until the commit the old file is what readers see.
    EXPECT_EQ(folder.ReadFile("settings"), "old");
    EXPECT_EQ(folder.List().size(), 2u);
    file.Commit();
  }
  EXPECT_EQ(folder.ReadFile("settings"), "new contents");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"settings"});
  // A private file stays private.
  EXPECT_EQ(std::filesystem::status(folder.Path("settings")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(ReplacingFile, CreatesAFileThatDidNotExist) {
  ScratchFolder folder;
  ReplaceFileContents(folder.Name("new"), "abc", 3);
  ReplaceFileContents(folder.Name("empty"), nullptr, 0);
  EXPECT_EQ(folder.ReadFile("new"), "abc");
  EXPECT_EQ(folder.ReadFile("empty"), "");
  EXPECT_EQ(folder.List(), (std::vector<std::string>{"empty", "new"}));
}

TEST(ReplacingFile, WithoutCommitTheOldFileStays) {
  ScratchFolder folder;
  folder.WriteFile("settings", "old");
  try {
    YReplacingFile file(folder.Name("settings"));
    file.GetStream().Write("half", 4);
    throw YException("interrupted");
  } catch (const YException&) {
  }
  EXPECT_EQ(folder.ReadFile("settings"), "old");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"settings"});
}

TEST(ReplacingFile, AFailedWriteKeepsTheOldFile) {
  ScratchFolder folder;
  folder.WriteFile("settings", "old");
  const std::string large(100000, 'x');
  {
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.IsApplied());
    try {
      ReplaceFileContents(folder.Name("settings"), large.data(), static_cast<std::int64_t>(large.size()));
      ADD_FAILURE() << "the write past the limit succeeded";
    } catch (const YException& error) {
      EXPECT_EQ(error.GetCode(), kErrorStreamData);
      EXPECT_EQ(Printable(error.GetMessage()).rfind("Error writing to file \"" + folder.Path("settings."), 0), 0u) << Printable(error.GetMessage());
    }
  }
  EXPECT_EQ(folder.ReadFile("settings"), "old");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"settings"});
}

TEST(ReplacingFile, AFolderInTheWayIsKept) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder.Path("settings/inner"));
  try {
    ReplaceFileContents(folder.Name("settings"), "abc", 3);
    ADD_FAILURE() << "replaced a folder";
  } catch (const YException& error) {
    const std::string message = Printable(error.GetMessage());
    EXPECT_EQ(message.rfind("Could not rename file \"" + folder.Path("settings."), 0), 0u) << message;
    EXPECT_NE(message.find("\" to \"" + folder.Path("settings") + "\". Is a directory"), std::string::npos) << message;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("settings/inner")));
  EXPECT_EQ(folder.List(), std::vector<std::string>{"settings"});
}

TEST(ReplacingFile, AMissingFolderGivesTheCreateMessage) {
  ScratchFolder folder;
  try {
    YReplacingFile file(folder.Name("missing/settings"));
    ADD_FAILURE() << "created a file in a missing folder";
  } catch (const YException& error) {
    EXPECT_EQ(error.GetCode(), kErrorCannotOpen);
    EXPECT_EQ(Printable(error.GetMessage()).rfind("File \"" + folder.Path("missing/settings."), 0), 0u);
  }
}

}  // namespace
