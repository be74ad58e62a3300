/*
 * Tests the functions that question or change the file system: checks of paths, making and
 * deleting folders, renaming, walking, copying and file times. The fixture gives each case its own
 * temporary folder, and failures are mostly checked by their whole message, which pins both the
 * path that is named and the system's error text. Walks report the content of a folder before the
 * folder itself, an order that suits deletion, as a folder can be removed only once it is empty.
 * Several cases plant symbolic links next to files that must survive, to show that the link is
 * touched and its target is not.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/text/YStringList.h"
#include "foundation/time/YDateTime.h"
#include "platform/PlatformFiles.h"
#include "storage/files/YFile.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

class YFileOperations : public ::testing::Test {
 protected:
  // A path as the exception messages show it: in native form, between quotes.
  std::string Quoted(const std::string& name) const { return "\"" + folder.Native(name) + "\""; }

  TemporaryFolder folder;
};

TEST_F(YFileOperations, TestsOfPaths) {
  folder.Write("f.txt", "x");
  folder.MakeFolder("d");
  // The empty path, which lists the root and the places elsewhere, counts as existing and as a
  // folder.
  EXPECT_TRUE(YFile::Exists(YString()));
  EXPECT_TRUE(YFile::Exists(folder.Path("f.txt")));
  EXPECT_TRUE(YFile::Exists(folder.Path("d")));
  EXPECT_FALSE(YFile::Exists(folder.Path("none")));
  EXPECT_TRUE(IsDirectory(YString()));
  // IsDirectory accepts a bare drive although no such folder is there, while DirectoryExists
  // further down denies the same "Q:".
  EXPECT_TRUE(IsDirectory(YString("Q:")));
  EXPECT_TRUE(IsDirectory(folder.Path("d")));
  EXPECT_FALSE(IsDirectory(folder.Path("f.txt")));
  EXPECT_FALSE(IsDirectory(folder.Path("none")));
  EXPECT_TRUE(DirectoryExists(YString()));
  EXPECT_TRUE(DirectoryExists(folder.Path("d")));
  EXPECT_TRUE(DirectoryExists(YString("/")));
  EXPECT_FALSE(DirectoryExists(folder.Path("f.txt")));
  EXPECT_FALSE(DirectoryExists(YString("Q:")));
  EXPECT_FALSE(DirectoryExists(YString("//server/share")));
  // Directly below the root a short dot name is not hidden. In other folders ".x" is, and so is
  // the empty name.
  EXPECT_FALSE(IsHiddenSystemFile(YString("/"), YString(".x")));
  EXPECT_TRUE(IsHiddenSystemFile(folder.Path(), YString(".x")));
  EXPECT_TRUE(IsHiddenSystemFile(folder.Path(), YString()));
  EXPECT_FALSE(IsHiddenSystemFile(folder.Path(), YString("f.txt")));
}

TEST_F(YFileOperations, APathWithUnitZeroNamesNothing) {
  folder.Write("a", "x");
  YString path = folder.Path("a");
  // Read as a C string, the path would end at the zero and name the existing file "a". The calls
  // have to see the whole text, or Delete would remove a file that was not meant.
  path.Append(char16_t{0});
  path.Append(u'b');
  EXPECT_FALSE(YFile::Exists(path));
  EXPECT_FALSE(IsDirectory(path));
  // Just the type of the exception matters here, not its message, so the check is written out by
  // hand.
  try {
    YFile::Delete(path);
    ADD_FAILURE() << "no exception";
  } catch (const YException&) {
  }
  EXPECT_TRUE(folder.Has("a"));
}

TEST_F(YFileOperations, CreatePathCreatesTheWholeChain) {
  folder.MakeFolder("x");
  YFile::CreatePath(folder.Path("x/y/z"));
  EXPECT_TRUE(IsDirectory(folder.Path("x/y")));
  EXPECT_TRUE(IsDirectory(folder.Path("x/y/z")));
  // Existing folders are fine, again.
  YFile::CreatePath(folder.Path("x/y/z"));
  YFile::CreateDirectory(folder.Path("x"));
}

TEST_F(YFileOperations, CreatePathStopsAtTheFirstFolderThatCannotBeMade) {
  folder.Write("file", "x");
  // The message names "file", the first part of the chain that cannot become a folder, and not the
  // full path that was asked for.
  ExpectYException([&] { YFile::CreatePath(folder.Path("file/y/z")); },
                   "Could not create path " + Quoted("file") + ". File exists");
  // CreateDirectory makes a single level, so a missing parent is an error here where CreatePath
  // would have made it.
  ExpectYException([&] { YFile::CreateDirectory(folder.Path("none/y")); },
                   "Could not create path " + Quoted("none/y") + ". No such file or directory");
}

TEST_F(YFileOperations, DeleteAndRemoveDirectory) {
  folder.Write("ro.txt", "x");
  // Read-only for everyone, which does not stop Delete: on this system the rights of the
  // containing folder decide, not those of the file.
  chmod(folder.Native("ro.txt").c_str(), 0444);
  YFile::Delete(folder.Path("ro.txt"));
  EXPECT_FALSE(folder.Has("ro.txt"));
  ExpectYException([&] { YFile::Delete(folder.Path("ro.txt")); },
                   "Could not delete file " + Quoted("ro.txt") + ". No such file or directory");

  folder.MakeFolder("d/e");
  ExpectYException([&] { YFile::RemoveDirectory(folder.Path("d")); },
                   "Could not remove directory " + Quoted("d") + ". Directory not empty");
  // Only empty folders can be removed this way, so the inner one has to go first.
  YFile::RemoveDirectory(folder.Path("d/e"));
  YFile::RemoveDirectory(folder.Path("d"));
  EXPECT_FALSE(folder.Has("d"));
}

TEST_F(YFileOperations, RenameNeverReplacesAnExistingFile) {
  folder.Write("a.txt", "old");
  folder.Write("b.txt", "precious");
  // The plain rename of the system would silently replace "b.txt". Here the call fails and both
  // files keep their content.
  ExpectYException([&] { YFile::Rename(folder.Path("a.txt"), folder.Path("b.txt")); },
                   "Could not rename file " + Quoted("a.txt") + " to " + Quoted("b.txt") + ". File exists");
  EXPECT_EQ(folder.Read("a.txt"), "old");
  EXPECT_EQ(folder.Read("b.txt"), "precious");

  folder.MakeFolder("d");
  ExpectYException([&] { YFile::Rename(folder.Path("a.txt"), folder.Path("d")); },
                   "Could not rename file " + Quoted("a.txt") + " to " + Quoted("d") + ". File exists");
}

TEST_F(YFileOperations, RenameMovesAndChangesCase) {
  folder.Write("a.txt", "1");
  folder.MakeFolder("sub");
  // A change of case alone is a real rename. It must not fall under the rule for equal names
  // further down, which folds accents but not case.
  YFile::Rename(folder.Path("a.txt"), folder.Path("A.txt"));
  EXPECT_FALSE(folder.Has("a.txt"));
  EXPECT_EQ(folder.Read("A.txt"), "1");
  YFile::Rename(folder.Path("A.txt"), folder.Path("sub/moved.txt"));
  EXPECT_EQ(folder.Read("sub/moved.txt"), "1");
  YFile::Rename(folder.Path("sub"), folder.Path("renamed"));
  EXPECT_EQ(folder.Read("renamed/moved.txt"), "1");
  // The same name (accents folded) touches nothing, not even a missing file.
  YFile::Rename(folder.Path("none"), folder.Path("none"));
  YFile::Rename(Units(u"/x/caf\u00E9"), YString("/x/cafe"));
  // Between two different names the missing source is an error after all.
  ExpectYException([&] { YFile::Rename(folder.Path("none"), folder.Path("other")); },
                   "Could not rename file " + Quoted("none") + " to " + Quoted("other") +
                       ". No such file or directory");
}

struct WalkRecord {
  std::vector<std::string> entries;
};

// Matches the callback that WalkTree expects. The untyped pointer has to be the WalkRecord that
// the caller passed along with it.
void RecordEntry(const YString& path, void* data, bool isFolder) {
  static_cast<WalkRecord*>(data)->entries.push_back(Printable(path) + (isFolder ? " folder" : " file"));
}

TEST_F(YFileOperations, WalkTreeGivesContentBeforeItsFolderAndTheRootLast) {
  folder.MakeFolder("t/s");
  folder.Write("t/s/deep.txt", "x");
  folder.Write("t/top.txt", "x");
  WalkRecord walk;
  YFile::WalkTree(folder.Path("t"), RecordEntry, &walk, false);
  const std::string t = Printable(folder.Path("t"));
  // The file "top.txt" comes before anything from "s", so the files of a folder are reported ahead
  // of its subfolders. Each folder then follows its own content.
  const std::vector<std::string> expected = {t + "/top.txt file", t + "/s/deep.txt file", t + "/s folder",
                                             t + " folder"};
  EXPECT_EQ(walk.entries, expected);

  walk.entries.clear();
  // The last argument leaves out the root itself: of the four entries above, three remain and "s"
  // becomes the last.
  YFile::WalkTree(folder.Path("t"), RecordEntry, &walk, true);
  EXPECT_EQ(walk.entries.size(), 3u);
  EXPECT_EQ(walk.entries.back(), t + "/s folder");

  walk.entries.clear();
  // A path that names a file is walked as a tree with one entry.
  YFile::WalkTree(folder.Path("t/top.txt"), RecordEntry, &walk, false);
  EXPECT_EQ(walk.entries, std::vector<std::string>{t + "/top.txt file"});

  // Other calls take the empty path for an existing folder, but a walk refuses to start from it.
  ExpectYException([&] { YFile::WalkTree(YString(), RecordEntry, &walk, false); },
                   "Cannot walk the tree of an empty path.", kErrorInvalidArgument);
}

TEST_F(YFileOperations, DeleteTreeRemovesLinksButNeverWhatTheyPointTo) {
  folder.MakeFolder("outside/keep");
  folder.Write("outside/keep/data.txt", "precious");
  folder.MakeFolder("tree/sub");
  folder.Write("tree/a.txt", "x");
  // Listings leave out such a name, but the deletion has to find it: with the file still inside,
  // "tree" could not be removed.
  folder.Write("tree/.x", "short dot name");
  folder.Write("tree/sub/.hidden", "x");
  ASSERT_EQ(symlink(folder.Native("outside").c_str(), folder.Native("tree/sub/link").c_str()), 0);
  ASSERT_EQ(symlink(folder.Native("outside/keep/data.txt").c_str(), folder.Native("tree/file-link").c_str()), 0);
  // A loop back up the tree.
  ASSERT_EQ(symlink(folder.Native("tree").c_str(), folder.Native("tree/sub/loop").c_str()), 0);

  YFile::DeleteTree(folder.Path("tree"));
  EXPECT_FALSE(folder.Has("tree"));
  EXPECT_EQ(folder.Read("outside/keep/data.txt"), "precious");
}

TEST_F(YFileOperations, DeleteTreeOfALinkDeletesOnlyTheLink) {
  folder.MakeFolder("outside");
  folder.Write("outside/data.txt", "precious");
  ASSERT_EQ(symlink(folder.Native("outside").c_str(), folder.Native("link").c_str()), 0);
  YFile::DeleteTree(folder.Path("link"));
  EXPECT_FALSE(folder.Has("link"));
  EXPECT_EQ(folder.Read("outside/data.txt"), "precious");
}

// "link/", "link/." and "link/.." would be resolved through the link by the system; the walk
// reads them as the text says, so it starts at the link itself or at the folder that holds it.
TEST_F(YFileOperations, DeleteTreeReadsDotsAndTrailingSeparatorsAsText) {
  for (const char* form : {"tree/link/", "tree/link/.", "tree/link//./", "tree/sub/../link"}) {
    folder.MakeFolder("outside/keep");
    folder.Write("outside/keep/data.txt", "precious");
    folder.MakeFolder("tree/sub");
    ASSERT_EQ(symlink(folder.Native("outside/keep").c_str(), folder.Native("tree/link").c_str()), 0);
    // As text, each form comes down to "tree/link": empty parts and "." vanish, and ".." takes
    // "sub" with it. So the link goes, and neither its target nor "tree/sub" is touched.
    YFile::DeleteTree(folder.Path(form));
    EXPECT_FALSE(folder.Has("tree/link")) << form;
    EXPECT_TRUE(folder.Has("tree/sub")) << form;
    EXPECT_EQ(folder.Read("outside/keep/data.txt"), "precious") << form;
    // Removes what is left, so that the next form can build the same tree and link again.
    YFile::DeleteTree(folder.Path("tree"));
  }
  // Through the link, ".." would climb to the folder that holds the link's target.
  folder.MakeFolder("tree");
  ASSERT_EQ(symlink(folder.Native("outside/keep").c_str(), folder.Native("tree/link").c_str()), 0);
  // As text this is "tree", so the whole tree goes, the link with it. Resolved through the link it
  // would be "outside", the parent of "outside/keep", and the data there would be lost.
  YFile::DeleteTree(folder.Path("tree/link/.."));
  EXPECT_FALSE(folder.Has("tree"));
  EXPECT_EQ(folder.Read("outside/keep/data.txt"), "precious");

  WalkRecord walk;
  folder.Write("f", "x");
  // The callback sees the reduced path: "outside/./keep/../keep/" is reported as "outside/keep".
  YFile::WalkTree(folder.Path("outside/./keep/../keep/"), RecordEntry, &walk, false);
  EXPECT_EQ(walk.entries, (std::vector<std::string>{folder.Native("outside/keep/data.txt") + " file",
                                                    folder.Native("outside/keep") + " folder"}));
}

TEST_F(YFileOperations, WalksOpenFoldersWithoutFollowingALink) {
  folder.MakeFolder("outside");
  ASSERT_EQ(symlink(folder.Native("outside").c_str(), folder.Native("link").c_str()), 0);
  // The last argument says whether a link may be followed. Without that, OpenFolder gives null for
  // a link even though its target is a folder.
  platform::FolderReader* reader = platform::OpenFolder(folder.Native("link").c_str(), false);
  EXPECT_EQ(reader, nullptr);
  // EXPECT_EQ lets the test go on after a failure, so a reader that was wrongly given still has to
  // be closed.
  if (reader != nullptr) platform::CloseFolder(reader);
  reader = platform::OpenFolder(folder.Native("link").c_str(), true);
  ASSERT_NE(reader, nullptr);
  platform::CloseFolder(reader);
}

// Exits with 0 when the deletion fails with the expected message; permissions do not bind the
// superuser, so it drops to an ordinary user first.
[[noreturn]] void DeleteTreeAsAnOrdinaryUser(const YString& tree, const std::string& expected) {
  // The group is changed before the user, because after setuid the process would no longer have
  // the right to change it. The exit codes tell the outcomes apart: 2 for a failed setup, 1 for a
  // wrong message, 3 for a deletion that raised nothing.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(2);
  try {
    YFile::DeleteTree(tree);
  } catch (const YException& error) {
    // The death test shows this output when the exit code is not the expected one.
    std::fprintf(stderr, "%s\n", Printable(error.GetMessage()).c_str());
    std::exit(Printable(error.GetMessage()) == expected ? 0 : 1);
  }
  std::exit(3);
}

TEST_F(YFileOperations, DeleteTreeStopsAtTheFirstFailure) {
  // Others must be able to pass through the temporary folder, as the deletion may run under
  // another user.
  chmod(folder.Native().c_str(), 0755);
  folder.MakeFolder("tree/locked");
  folder.Write("tree/locked/f.txt", "x");
  chmod(folder.Native("tree").c_str(), 0777);
  // Readable but not writable: the walk can still list "locked", but deleting a file in it needs
  // write access to the folder. As "tree" itself is open to everyone, this is the step that fails.
  chmod(folder.Native("tree/locked").c_str(), 0555);
  // In this style the child is a new run of the test program that goes through this test again up
  // to EXPECT_EXIT, so the setup above is also done in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DeleteTreeAsAnOrdinaryUser(folder.Path("tree"),
                                         "Could not delete file " + Quoted("tree/locked/f.txt") + ". Permission denied"),
              testing::ExitedWithCode(0), "");
  // Gives write access back, without which an ordinary user could not delete the file inside.
  chmod(folder.Native("tree/locked").c_str(), 0755);
  EXPECT_TRUE(folder.Has("tree/locked/f.txt"));
}

TEST_F(YFileOperations, CopyTakesEveryByte) {
  std::string content;
  // The product i * 7 repeats as a byte after 256 steps, and i / 256 adds one more for each such
  // step, so neighbouring blocks differ: i = 0 gives 0, while i = 256 gives 1792 + 1 = 1793, which
  // is 1 as a byte. The whole pattern repeats after 65536 bytes and takes in every byte value,
  // zero too.
  for (int i = 0; i < 200000; ++i) content += static_cast<char>(i * 7 + i / 256);
  folder.Write("big.bin", content);
  YFile::Copy(folder.Path("big.bin"), folder.Path("copy.bin"));
  EXPECT_EQ(folder.Read("copy.bin"), content);
  folder.Write("empty", "");
  // Unlike Rename, Copy replaces an existing file, and nothing of its former 200000 bytes may
  // remain, even if the source has no bytes at all.
  YFile::Copy(folder.Path("empty"), folder.Path("copy.bin"));
  EXPECT_EQ(folder.Read("copy.bin"), "");
}

// Printable shows the line break of the stream messages as \u000A.
TEST_F(YFileOperations, CopyFailures) {
  ExpectYException([&] { YFile::Copy(folder.Path("none"), folder.Path("copy")); },
                   "File " + Quoted("none") +
                       " could not be opened. Make sure that it exists.\\u000AError: \"No such file or directory\".",
                   kErrorCannotOpen);
  // The source is opened before the destination is created, so this failure leaves nothing behind.
  EXPECT_FALSE(folder.Has("copy"));
  folder.Write("a", "keep");
  ExpectYException([&] { YFile::Copy(folder.Path("a"), folder.Path("no/copy")); },
                   "File " + Quoted("no/copy") +
                       " could not be created. Make sure there is no write-protected file already "
                       "existing.\\u000AError: \"No such file or directory\".",
                   kErrorCannotOpen);
  // Onto itself, which creating the destination would empty.
  ExpectYException([&] { YFile::Copy(folder.Path("a"), folder.Path("./a")); },
                   "Could not copy file " + Quoted("a") + " onto itself.");
  // As text "a" and "./a" differ, so the copy has to notice by other means than comparing the two
  // arguments that both are one file.
  EXPECT_EQ(folder.Read("a"), "keep");
  // A folder is no file to copy, and leaves no empty copy behind.
  folder.MakeFolder("d");
  // Linux lets a folder be opened for reading and reports the error only at the first read, so a
  // successful open alone does not show that there is a file to copy.
  ExpectYException([&] { YFile::Copy(folder.Path("d"), folder.Path("copy")); },
                   "File " + Quoted("d") + " could not be opened. Make sure that it exists.\\u000AError: \"Is a directory\".",
                   kErrorCannotOpen);
  EXPECT_FALSE(folder.Has("copy"));
}

TEST_F(YFileOperations, GetFileTimes) {
  folder.Write("f", "x");
  YDateTime written, accessed;
  // A time that is not wanted is passed as null.
  YFile::GetFileTimes(folder.Path("f"), nullptr, &written, &accessed);
  const YDateTime now = YDateTime::FromUnixTime(std::time(nullptr), 0);
  const std::int64_t difference = now.ToMicroseconds() - written.ToMicroseconds();
  // The limits are in microseconds: the file may be up to two seconds ahead of the clock or one
  // minute behind it. Both times are in whole seconds, so they can differ by one even when taken
  // right after each other.
  EXPECT_GE(difference, -2000000);
  EXPECT_LE(difference, 60000000);
  EXPECT_EQ(written.microsecond, 0);

  YDateTime untouched;
  ExpectYException([&] { YFile::GetFileTimes(folder.Path("none"), &untouched, nullptr, nullptr); },
                   "Cannot retrieve file time of  " + Quoted("none") + ". No such file or directory");
  // A new YDateTime starts in 1980, so the failed call has written nothing to it.
  EXPECT_EQ(untouched.year, 1980);
}

TEST(YFileDrives, TheOneRoot) {
  YStringList list;
  YFile::AddDrives(list);
  // Stops the test here if the count is wrong, as the next line needs an entry to read.
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list[0], YString("/"));
}

}  // namespace
