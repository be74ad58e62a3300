/*
 * Checks which pictures GetFileIcon and GetFolderIcon hand out for paths in a temporary tree, and
 * the order SortFileListItems gives to list items. Icons are compared by pointer, so the tests
 * cover sharing as well as choice. The fixture points the user folder variables into the tree and
 * has the system paths forgotten, after which the icon tests write .directoryicon files and ask
 * again. The sorting test needs no fixture and compares displayed names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/selector/FileIcons.h"
#include "files/selector/FileListSort.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/files/YDirectoryIterator.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileListItem.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

// The size matters to the callers: they expect a 32 pixel picture to get pixel density 2 and a 16
// pixel one density 1.
void WritePicture(const TemporaryFolder& folder, const std::string& name, std::int32_t size, std::uint32_t color) {
  YBitmap picture(YSize{size, size});
  picture.Fill(color);
  picture.SavePNGFile(folder.Path(name));
}

// The user folders point into the temporary folder, the documents one spelled in capitals.
class FileIconsTest : public testing::Test {
 protected:
  FileIconsTest()
      : home("HOME", folder.Native("home")),
        documents("XDG_DOCUMENTS_DIR", folder.Native("DOCS")),
        downloads("XDG_DOWNLOAD_DIR", folder.Native("down")),
        desktop("XDG_DESKTOP_DIR", folder.Native("desk")) {
    // The folder made is "docs" while its variable says "DOCS", so the icon of its own expected
    // for "docs" needs a match that ignores case.
    for (const char* name : {"home", "docs", "down", "desk", "Samples/Drums/Kicks", "Samples/Drums/Snares", "plain"})
      folder.MakeFolder(name);
    YFile::ForgetSystemPaths();
  }
  // The body runs while the variables are still set, since members are destroyed after it.
  ~FileIconsTest() override { YFile::ForgetSystemPaths(); }

  const YBitmap* Icon(const std::string& name) { return GetFileIcon(folder.Path(name)); }

  // Declared before the variables because members are built in this order and their values come
  // from folder.Native.
  TemporaryFolder folder;
  ScopedEnvironment home, documents, downloads, desktop;
};

TEST_F(FileIconsTest, EachPathGetsTheIconOfItsKind) {
  // None of the files named in this test is written, so the kind has to come from the extension,
  // in either case. "missing/folder" is not on disk and therefore gets the plain file icon.
  const YBitmap* folderIcon = Icon("plain");
  const YBitmap* fileIcon = Icon("README");
  const YBitmap* audioIcon = Icon("Kick.WAV");
  const struct {
    const char* path;
    const YBitmap* same;
  } rows[] = {
      {"setup.exe", fileIcon},       {"notes.TXT", Icon("a.pdf")}, {"Loop.flac", audioIcon},
      {"missing/folder", fileIcon},  {"Samples", folderIcon},      {"cover.PNG", Icon("b.yimg")},
  };
  for (const auto& row : rows) EXPECT_EQ(Icon(row.path), row.same) << row.path;
  // Nine different pictures: four user folders, the folder, three kinds of file, the file.
  std::vector<const YBitmap*> all = {Icon("home"), Icon("docs"), Icon("down"), Icon("desk"), folderIcon,
                                     audioIcon,    Icon("x.png"), Icon("x.txt"), fileIcon};
  // Comparing with the earlier entries covers all 36 pairs of the nine. The null check has to be
  // fatal, as the pointer is used right after it.
  for (std::size_t i = 0; i < all.size(); ++i) {
    ASSERT_NE(all[i], nullptr) << i;
    EXPECT_EQ(all[i]->GetWidth(), 32);
    EXPECT_EQ(all[i]->GetPixelDensity(), 2) << "drawn at 16 x 16 logical units";
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
  }
  EXPECT_EQ(Icon("docs"), GetFileIcon(folder.Path("docs"))) << "decoded once, shared";
}

TEST_F(FileIconsTest, AFolderPictureServesTheFoldersBelowUntilOneHasItsOwn) {
  WritePicture(folder, "Samples/.directoryicon", 32, 0xff102030);
  WritePicture(folder, "Samples/Drums/Snares/.directoryicon", 16, 0xff405060);
  const YBitmap* samples = Icon("Samples");
  ASSERT_NE(samples, nullptr);
  EXPECT_EQ(samples->GetPixel(3, 3), 0xff102030u);
  EXPECT_EQ(samples->GetPixelDensity(), 2) << "32 pixels wide: 16 logical units";
  // Neither folder has a picture, so the search climbs one level from Drums and two from Kicks;
  // the equal pointer shows that one decoded picture is shared.
  EXPECT_EQ(Icon("Samples/Drums"), samples);
  EXPECT_EQ(Icon("Samples/Drums/Kicks"), samples);
  const YBitmap* snares = Icon("Samples/Drums/Snares");
  ASSERT_NE(snares, nullptr);
  EXPECT_NE(snares, samples);
  EXPECT_EQ(snares->GetPixelDensity(), 1) << "16 pixels wide: its own size";
  // A folder beside Samples must not inherit from it.
  EXPECT_NE(Icon("plain"), samples);
}

TEST_F(FileIconsTest, AnUnreadablePictureShowsNoIconAndIsTriedAgain) {
  folder.MakeFolder("Broken/Inner");
  folder.Write("Broken/.directoryicon", "not a picture");
  // A picture that is found but cannot be read gives null, not the standard folder icon, and the
  // folder below gets the same result.
  EXPECT_EQ(Icon("Broken"), nullptr);
  EXPECT_EQ(Icon("Broken/Inner"), nullptr);
  WritePicture(folder, "Broken/.directoryicon", 16, 0xff00ff00);
  const YBitmap* mended = Icon("Broken/Inner");
  ASSERT_NE(mended, nullptr) << "the failure was not kept";
  EXPECT_EQ(mended->GetPixel(0, 0), 0xff00ff00u);
}

TEST_F(FileIconsTest, OneListingLooksAtTheLevelsAboveItsFolderOnce) {
  WritePicture(folder, "Samples/.directoryicon", 32, 0xff102030);
  const YBitmap* samples = Icon("Samples");
  ASSERT_NE(samples, nullptr);
  {
    // While this object lives, what was found above a folder is kept: asking for Kicks looks at
    // Drums and Samples, and Snares reuses that although the file has been removed.
    const YFolderPictureScope listing;
    EXPECT_EQ(GetFolderIcon(folder.Path("Samples/Drums/Kicks")), samples);
    std::filesystem::remove(folder.Native("Samples/.directoryicon"));
    EXPECT_EQ(GetFolderIcon(folder.Path("Samples/Drums/Snares")), samples) << "the levels above were looked at";
  }
  EXPECT_EQ(GetFolderIcon(folder.Path("Samples/Drums/Snares")), Icon("plain")) << "the next listing looks again";
}

TEST_F(FileIconsTest, HostilePicturesShowNoIcon) {
  // A PNG signature and a header claiming 30000 x 30000 pixels with no data behind it.
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0", 29);
  huge += std::string(4, '\0');
  // At four bytes a pixel the first would need 3.6 GB if its header were believed. The last is
  // 1048577 bytes long, one more than 1 MiB.
  const struct {
    const char* folder;
    std::string content;
  } rows[] = {
      {"Huge", huge},
      {"Corrupt", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\x55')},
      {"Large", std::string(1 << 20, 'x') + "y"},
  };
  for (const auto& row : rows) {
    folder.MakeFolder(row.folder);
    folder.Write(std::string(row.folder) + "/.directoryicon", row.content);
    EXPECT_EQ(Icon(row.folder), nullptr) << row.folder;
  }
  // Over 1 MiB even when it is a real picture.
  folder.MakeFolder("Big");
  WritePicture(folder, "Big/.directoryicon", 16, 0xff00ff00);
  // Shows that the picture itself can be read, so the null icon below comes from the added length
  // alone.
  ASSERT_NE(Icon("Big"), nullptr);
  folder.MakeFolder("Big2");
  const std::string picture = folder.Read("Big/.directoryicon");
  // Pads with zeros to 1048577 bytes. The subtraction is unsigned, so the picture must not be
  // longer than that.
  folder.Write("Big2/.directoryicon", picture + std::string((1 << 20) + 1 - picture.size(), '\0'));
  EXPECT_EQ(Icon("Big2"), nullptr);
}

YFileListItem* Item(std::vector<std::unique_ptr<YFileListItem>>& owned, const char* name, bool isFolder) {
  YDirectoryEntry entry;
  entry.name = YString::FromLatin1(name);
  entry.isFolder = isFolder;
  // The returned pointer stays valid when the vector grows, because the unique_ptr moves and the
  // item does not.
  owned.push_back(std::make_unique<YFileListItem>(entry));
  return owned.back().get();
}

TEST(SortFileListItems, FilesBeforeFoldersInNaturalOrderStable) {
  // A plain byte comparison would fail the first two lists: it puts "B.wav" before "a.wav" and
  // "Loop 10" before "loop 2".
  const struct {
    std::vector<std::pair<const char*, bool>> items;
    std::vector<std::string> sorted;
  } cases[] = {
      {{{"b", true}, {"a.wav", false}, {"c", true}, {"B.wav", false}}, {"a.wav", "B.wav", "b", "c"}},
      {{{"Loop 10", false}, {"loop 2", false}, {"Loop 1", false}}, {"Loop 1", "loop 2", "Loop 10"}},
      // Equal under the folded order: the earlier stays first.
      {{{"Kick", false}, {"kick", false}, {"KICK", false}}, {"Kick", "kick", "KICK"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<YFileListItem>> owned;
    std::vector<YFileListItem*> items;
    for (const auto& [name, isFolder] : c.items) items.push_back(Item(owned, name, isFolder));
    SortFileListItems(items);
    std::vector<std::string> names;
    for (const YFileListItem* item : items) names.push_back(Printable(item->displayName));
    EXPECT_EQ(names, c.sorted);
  }
}

}  // namespace
