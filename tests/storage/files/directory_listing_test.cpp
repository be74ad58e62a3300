/*
 * Tests folder listings at two levels: YDirectoryIterator, which is opened on a path and yields
 * entries until Next returns false, and YFile::GetFileList, which adds sorted paths to a
 * YStringList and can recurse. Small helpers turn both results into plain strings that can be
 * compared as a whole. The fixture provides four files and one folder, and a test adds what else
 * it needs. The empty path is a case of its own: it lists the root and the user's places, which
 * come from the environment.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/system/YFileNameFilter.h"
#include "foundation/text/YStringList.h"
#include "storage/files/YDirectoryIterator.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileListItem.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

// Accepts names with the one extension, case folded.
class ExtensionFilter final : public YFileNameFilter {
 public:
  explicit ExtensionFilter(const char* extension) : extension(YString::Literal(extension)) {}
  // GetExtension gives the extension without its dot, so the filter is built with "txt" and not
  // ".txt".
  bool Matches(const YString& name) const override { return YFile::GetExtension(name).CompareNoCase(extension) == 0; }

 private:
  YString extension;
};

// Turns down exactly one folder, compared by its full path, so it takes effect only if Accept is
// given the path in the same spelling.
class RefuseFolder final : public YFolderFilter {
 public:
  explicit RefuseFolder(YString refused) : refused(refused) {}
  bool Accept(const YString& folderPath) override { return !(folderPath == refused); }

 private:
  YString refused;
};

// Every reported entry as "name" or "name/" for folders, sorted: the system's order is its own.
std::vector<std::string> Listing(const YString& path, bool folders, bool files, const YFileNameFilter* filter) {
  YDirectoryIterator iterator;
  iterator.Open(path, folders, files, filter);
  std::vector<std::string> names;
  YDirectoryEntry entry;
  while (iterator.Next(entry)) names.push_back(Printable(entry.name) + (entry.isFolder ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Entries(const YStringList& list) {
  std::vector<std::string> entries;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) entries.push_back(Printable(list[i]));
  return entries;
}

class YDirectoryListing : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("a", "");
    folder.Write("b.txt", "");
    folder.Write(".hidden", "");
    // Two characters with the dot, so the listings leave it out, while the longer ".hidden" stays
    // in.
    folder.Write(".x", "");
    folder.MakeFolder("s");
  }

  TemporaryFolder folder;
};

using Names = std::vector<std::string>;

TEST_F(YDirectoryListing, ShortDotNamesAreNeverReported) {
  EXPECT_EQ(Listing(folder.Path(), true, true, nullptr), (Names{".hidden", "a", "b.txt", "s/"}));
  EXPECT_EQ(Listing(folder.Path(), false, true, nullptr), (Names{".hidden", "a", "b.txt"}));
  EXPECT_EQ(Listing(folder.Path(), true, false, nullptr), (Names{"s/"}));
}

TEST_F(YDirectoryListing, TheFilterAppliesToFilesOnly) {
  const ExtensionFilter text("TXT");
  EXPECT_EQ(Listing(folder.Path(), true, true, &text), (Names{"b.txt", "s/"}));
  // Filter or not, "s" is reported: it has no extension and would fail the filter if folders were
  // put to it.
  EXPECT_EQ(Listing(folder.Path(), true, false, &text), (Names{"s/"}));
}

TEST_F(YDirectoryListing, AMissingFolderCannotBeListed) {
  // Open itself fails, before any call of Next, and the message ends with the system's own text
  // for the error.
  ExpectYException([&] { YDirectoryIterator().Open(folder.Path("none"), true, true, nullptr); },
                   "Could not access path \"" + folder.Native("none") +
                       "\" to get file list. No such file or directory");
  ExpectYException([&] { YDirectoryIterator().Open(folder.Path("a"), true, true, nullptr); },
                   "Could not access path \"" + folder.Native("a") + "\" to get file list. Not a directory");
}

TEST(YDirectoryListingPlaces, TheEmptyPathListsTheRootAndThePlaces) {
  TemporaryFolder folder;
  // These four variables decide the places. They are set before ForgetSystemPaths, so that the
  // next lookup reads them and not what an earlier test left remembered.
  const ScopedEnvironment home("HOME", folder.Native("home"));
  const ScopedEnvironment desktop("XDG_DESKTOP_DIR", folder.Native("desk"));
  const ScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.Native("docs"));
  const ScopedEnvironment downloads("XDG_DOWNLOAD_DIR", folder.Native("dl"));
  YFile::ForgetSystemPaths();

  YDirectoryIterator iterator;
  iterator.Open(YString(), true, true, nullptr);
  YDirectoryEntry entry;
  // The root comes first and is a plain folder. The places follow in the order home, desktop,
  // documents, downloads.
  ASSERT_TRUE(iterator.Next(entry));
  EXPECT_EQ(entry.name, YString("/"));
  EXPECT_TRUE(entry.isFolder);
  EXPECT_FALSE(entry.isPlace);
  std::vector<std::string> places;
  while (iterator.Next(entry)) {
    EXPECT_TRUE(entry.isFolder && entry.isPlace && entry.isSecondPlace);
    places.push_back(Printable(entry.name));
  }
  EXPECT_EQ(places, (Names{folder.Native("home"), folder.Native("desk"), folder.Native("docs"), folder.Native("dl")}));
  // The entry still holds the last place, since the Next that returned false left its name alone.
  // For a place the display name is just the last part of the path.
  EXPECT_EQ(Printable(YFileListItem(entry).displayName), "dl");

  // The root and the places are folders, so asking for files alone gives nothing.
  EXPECT_EQ(Listing(YString(), false, true, nullptr), Names{});

  YStringList list;
  YFile::GetFileList(true, true, YString(), YString(), false, list, nullptr, nullptr);
  // Unlike the iterator, GetFileList sorts the places by name, so "desk", "dl" and "docs" now come
  // before "home".
  EXPECT_EQ(Entries(list), (Names{"/", folder.Native("desk"), folder.Native("dl"), folder.Native("docs"),
                                  folder.Native("home")}));
  // The variables get their former values back at the end of this scope, and the remembered paths
  // must not outlast them.
  YFile::ForgetSystemPaths();
}

TEST_F(YDirectoryListing, FileListsAreSortedNaturally) {
  folder.MakeFolder("n");
  for (const char* name : {"take 10", "Take 2", "take 1"}) folder.Write(std::string("n/") + name, "");
  YStringList list;
  list.Add(YString("n/take 3"));  // what the list held before is sorted with the rest
  // The third argument is the folder that results are relative to: with folder.Path() they read
  // "n/take 1", with an empty path, as further down, they are full paths.
  YFile::GetFileList(false, true, folder.Path(), folder.Path("n"), false, list, nullptr, nullptr);
  // Digits compare as numbers, so 2 and 3 come before 10 where plain text order would put "take
  // 10" right after "take 1". Case does not count either, or "Take 2" would stand first.
  EXPECT_EQ(Entries(list), (Names{"n/take 1", "n/Take 2", "n/take 3", "n/take 10"}));

  list.Clear();
  YFile::GetFileList(false, true, YString(), folder.Path("n"), false, list, nullptr, nullptr);
  EXPECT_EQ(Entries(list), (Names{folder.Native("n/take 1"), folder.Native("n/Take 2"), folder.Native("n/take 10")}));
}

TEST_F(YDirectoryListing, RecursiveListsWithFolderFilters) {
  folder.MakeFolder("s/t");
  folder.Write("s/in.txt", "");
  folder.Write("s/t/deep.txt", "");
  folder.Write("s/t/deep.wav", "");
  YStringList list;
  YFile::GetFileList(true, true, folder.Path(), folder.Path(), true, list, nullptr, nullptr);
  // A folder stands before its own content, and the short name ".x" is left out of recursive lists
  // too.
  EXPECT_EQ(Entries(list), (Names{".hidden", "a", "b.txt", "s", "s/in.txt", "s/t", "s/t/deep.txt", "s/t/deep.wav"}));

  list.Clear();
  const ExtensionFilter text("txt");
  // Only files are asked for, yet "s" and "s/t" are still entered. Neither the switch for folders
  // nor the name filter, which "s" would fail, holds back the recursion.
  YFile::GetFileList(false, true, folder.Path(), folder.Path(), true, list, &text, nullptr);
  EXPECT_EQ(Entries(list), (Names{"b.txt", "s/in.txt", "s/t/deep.txt"}));

  // A refused folder is still listed, but not its content.
  list.Clear();
  RefuseFolder refuse(folder.Path("s/t"));
  YFile::GetFileList(true, true, folder.Path(), folder.Path(), true, list, nullptr, &refuse);
  EXPECT_EQ(Entries(list), (Names{".hidden", "a", "b.txt", "s", "s/in.txt", "s/t"}));
}

TEST_F(YDirectoryListing, LinkedFoldersAreListedButNotEntered) {
  folder.MakeFolder("s/t");
  folder.Write("s/t/deep.txt", "");
  // The link leads back up to "s". Entering it would add s/t/loop/t, s/t/loop/t/loop and so on.
  ASSERT_EQ(symlink(folder.Native("s").c_str(), folder.Native("s/t/loop").c_str()), 0);
  YStringList list;
  YFile::GetFileList(true, true, folder.Path(), folder.Path("s"), true, list, nullptr, nullptr);
  EXPECT_EQ(Entries(list), (Names{"s/t", "s/t/deep.txt", "s/t/loop"}));
}

TEST_F(YDirectoryListing, FileListsOfOneFileAndOfNothing) {
  YStringList list;
  const ExtensionFilter text("txt");
  // A path that names a file gives a list of that one file, if files are wanted and it passes the
  // filter. The three calls after it add nothing: "a" fails the filter, files are not asked for,
  // or the path does not exist, which is no error here although YDirectoryIterator::Open throws
  // for it.
  YFile::GetFileList(false, true, YString(), folder.Path("b.txt"), false, list, &text, nullptr);
  EXPECT_EQ(Entries(list), Names{folder.Native("b.txt")});
  YFile::GetFileList(false, true, YString(), folder.Path("a"), false, list, &text, nullptr);
  YFile::GetFileList(false, false, YString(), folder.Path("b.txt"), false, list, nullptr, nullptr);
  YFile::GetFileList(true, true, YString(), folder.Path("none"), true, list, nullptr, nullptr);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(YDirectoryListing, NamesThatAreNotUTF8SurviveListAndReopen) {
  // Latin-1 bytes, a lone continuation byte, a cut-off sequence, and the UTF-8 form of U+10FE41.
  const std::string raw = "caf\xE9-\x80-\xE2\x82-\xF4\x8F\xB9\x81.txt";
  folder.MakeFolder("raw");
  folder.Write("raw/" + raw, "content");
  YDirectoryIterator iterator;
  iterator.Open(folder.Path("raw"), true, true, nullptr);
  YDirectoryEntry entry;
  ASSERT_TRUE(iterator.Next(entry));
  // The byte 0xE9 at index 3 becomes 0x10FE00 + 0xE9. Less 0x10000 that is 0xFFEE9, whose upper
  // ten bits 0x3FF give 0xDBFF and whose lower ten bits 0x2E9 give 0xDEE9. The real U+10FE41 in
  // the name lies in the same range, so it has to come back as its own four bytes and not as the
  // single byte 0x41.
  EXPECT_EQ(entry.name[3], 0xDBFF);  // U+10FEE9 as a surrogate pair
  EXPECT_EQ(entry.name[4], 0xDEE9);
  const YString path = YFile::CombinePath(folder.Path("raw"), entry.name);
  EXPECT_TRUE(YFile::Exists(path));
  YFile::Copy(path, folder.Path("copy"));
  EXPECT_EQ(folder.Read("copy"), "content");
  // Away and back again, so the converted name is used once as the source and once as the target.
  // The read below then finds the file under its exact raw bytes.
  YFile::Rename(path, folder.Path("raw/plain"));
  YFile::Rename(folder.Path("raw/plain"), path);
  EXPECT_EQ(folder.Read("raw/" + raw), "content");
  YFile::Delete(path);
  EXPECT_FALSE(folder.Has("raw/" + raw));
}

TEST(YFileListItem, TakesTheEntry) {
  YDirectoryEntry entry;
  entry.name = YString("/home/u/Desktop");
  entry.isFolder = true;
  YFileListItem plain(entry);
  EXPECT_EQ(plain.displayName, YString("/home/u/Desktop"));
  EXPECT_FALSE(plain.isPlace);
  // The same entry, now marked as a place, is displayed by the last part of its path, while path
  // keeps the whole text.
  entry.isPlace = entry.isSecondPlace = true;
  YFileListItem place(entry);
  EXPECT_EQ(place.path, YString("/home/u/Desktop"));
  EXPECT_EQ(place.displayName, YString("Desktop"));
  EXPECT_TRUE(place.isFolder && place.isPlace && place.isSecondPlace);
  EXPECT_EQ(place.object.GetKind(), YOwnedObjectSlot::kEmpty);
}

}  // namespace
