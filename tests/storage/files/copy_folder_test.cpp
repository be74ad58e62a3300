/*
 * Runs YFile::CopyFolderRecursive on real files below a temporary folder that each test makes for
 * itself: a source is written, copied, and read back through the same TemporaryFolder. The cases
 * cover a nested tree with an empty folder, a single file as the source, symbolic links, and a
 * destination inside the source. In the last two a plain recursion could go on without end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "storage/files/YFile.h"
#include "support/ExpectException.h"
#include "support/TemporaryFolder.h"

namespace {

TEST(CopyFolderRecursive, CopiesEveryFileAndFolderBelowTheSource) {
  TemporaryFolder folder;
  folder.MakeFolder("from/sub/deeper");
  folder.MakeFolder("from/empty");
  folder.Write("from/a.txt", "A");
  folder.Write("from/sub/b.txt", "B");
  folder.Write("from/sub/deeper/c.txt", "C");
  // Neither "to" nor "to/nested" exists yet, so the copy has to make the whole chain of
  // destination folders.
  YFile::CopyFolderRecursive(folder.Path("from"), folder.Path("to/nested"));
  EXPECT_EQ(folder.Read("to/nested/a.txt"), "A");
  EXPECT_EQ(folder.Read("to/nested/sub/b.txt"), "B");
  EXPECT_EQ(folder.Read("to/nested/sub/deeper/c.txt"), "C");
  EXPECT_TRUE(folder.Has("to/nested/empty"));
  EXPECT_EQ(folder.Read("from/sub/b.txt"), "B") << "the source stays";
}

TEST(CopyFolderRecursive, AFileIsCopiedAsAFile) {
  TemporaryFolder folder;
  folder.Write("one.txt", "1");
  YFile::CopyFolderRecursive(folder.Path("one.txt"), folder.Path("two.txt"));
  EXPECT_EQ(folder.Read("two.txt"), "1");
  // A missing source fails with the message for opening a file, and before anything is created at
  // the destination.
  ExpectYException([&] { YFile::CopyFolderRecursive(folder.Path("missing"), folder.Path("x")); },
                   "File \"" + folder.Native("missing") +
                       "\" could not be opened. Make sure that it exists.\\u000AError: \"No such file or directory\".",
                   kErrorCannotOpen);
  EXPECT_FALSE(folder.Has("x"));
}

TEST(CopyFolderRecursive, LinksToFilesAreCopiedAndLinksToFoldersAreNotEntered) {
  TemporaryFolder folder;
  folder.MakeFolder("from/sub");
  folder.Write("target.txt", "T");
  std::filesystem::create_symlink(folder.Native("target.txt"), folder.Native("from/file-link"));
  // A link to a folder above would otherwise copy without end.
  std::filesystem::create_directory_symlink(folder.Native("from"), folder.Native("from/sub/up"));
  YFile::CopyFolderRecursive(folder.Path("from"), folder.Path("to"));
  EXPECT_EQ(folder.Read("to/file-link"), "T");
  EXPECT_TRUE(folder.Has("to/sub"));
  EXPECT_FALSE(folder.Has("to/sub/up"));
}

TEST(CopyFolderRecursive, ADestinationInsideTheSourceIsNotCopiedIntoItself) {
  TemporaryFolder folder;
  folder.MakeFolder("from/sub");
  folder.Write("from/sub/x.txt", "X");
  YFile::CopyFolderRecursive(folder.Path("from"), folder.Path("from/copy"));
  EXPECT_EQ(folder.Read("from/copy/sub/x.txt"), "X");
  // Once "from/copy" is made it is itself an entry of "from". Entering it would give copy/copy,
  // then copy/copy/copy, and so on.
  EXPECT_FALSE(folder.Has("from/copy/copy"));
}

}  // namespace
