/*
 * Runs the system font list against a temporary set of font folders and checks which files are
 * listed, in what order, and how many had to be opened. A scan reads the cache file
 * SystemFonts11all.cache, opens just the font files it does not describe, and writes the cache
 * again when it has learnt of new ones. The tests watch this from two sides: the paths in the
 * cache and in the list, and the count of described files together with the cache's write time.
 * The list lasts until Restart, so a test changes the folders or the cache first, then restarts,
 * then asks.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/drawing/fonts/FontFolders.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace {

class SystemFonts : public FontFolders {
 protected:
  // Reads the paths in the order the cache stores them, which differs from the order of the list:
  // the list is sorted by face name.
  std::vector<std::string> CachedPaths() {
    YXMLItem tree;
    tree.LoadFromFile(folder.Path("SystemFonts11all.cache"));
    std::vector<std::string> paths;
    for (YXMLItem* child = tree.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      paths.push_back(Printable(child->GetAttributeString("Path", YString())));
    }
    return paths;
  }
  std::vector<std::string> ListedPaths() {
    YFont::EnsureSystemFonts();
    std::vector<std::string> paths;
    for (std::int32_t i = 0; i < YFont::GetSystemFontCount(); ++i) paths.push_back(Printable(YFont::GetSystemFont(i).Path));
    return paths;
  }
  // Opens counted over one scan.
  std::int32_t OpensOfScan() {
    // The counter runs on from earlier scans, so the difference is what counts. If the list
    // already exists, EnsureSystemFonts has nothing to open and the result is 0; call Restart
    // before measuring a new scan.
    const std::int32_t before = YFontFace::GetDescribedFileCount();
    YFont::EnsureSystemFonts();
    return YFontFace::GetDescribedFileCount() - before;
  }
  // Moves the write time back a day so that a later write shows: CacheIsAged asks for more than
  // one hour, which leaves a wide margin on both sides for slow runs.
  void AgeCache() {
    std::filesystem::last_write_time(folder.Native("SystemFonts11all.cache"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
  }
  bool CacheIsAged() {
    return std::filesystem::last_write_time(folder.Native("SystemFonts11all.cache")) <
           std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  }
  std::string Font(const std::string& name) { return folder.Native("Fonts/" + name); }
};

TEST_F(SystemFonts, FirstScanWritesCacheInPathOrderSecondOpensNothing) {
  AddDejaVu("DejaVuSerif.ttf", "Fonts/b/Serif.ttf");
  AddDejaVu("DejaVuSans.ttf", "Fonts/a/Sans.ttf");
  AddDejaVu("DejaVuSansMono.ttf", "Fonts/Mono.otf");
  AddDejaVu("DejaVuSans-Bold.ttf", "System/Ignored.ttf");
  // Three opens for four files: the one under System does not count, because the Fonts folder has
  // fonts of its own.
  EXPECT_EQ(OpensOfScan(), 3);
  EXPECT_EQ(CachedPaths(), (std::vector<std::string>{Font("a/Sans.ttf"), Font("b/Serif.ttf"), Font("Mono.otf")}));
  // Sorted by face name.
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{Font("a/Sans.ttf"), Font("Mono.otf"), Font("b/Serif.ttf")}));
  EXPECT_EQ(Printable(YFont::GetSystemFont(0).FaceName), "DejaVu Sans Book");

  // The cache is aged before the restart, so an untouched write time after the scan proves that
  // nothing was saved.
  AgeCache();
  Restart();
  EXPECT_EQ(OpensOfScan(), 0);
  EXPECT_TRUE(CacheIsAged());
  EXPECT_EQ(YFont::GetSystemFontCount(), 3);

  // A deleted file leaves the list; the cache keeps it until a file is added.
  std::filesystem::remove(Font("b/Serif.ttf"));
  Restart();
  EXPECT_EQ(OpensOfScan(), 0);
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{Font("a/Sans.ttf"), Font("Mono.otf")}));
  EXPECT_TRUE(CacheIsAged());
  AddDejaVu("DejaVuSans-Bold.ttf", "Fonts/c.ttf");
  Restart();
  EXPECT_EQ(OpensOfScan(), 1);
  // The scan that finds c.ttf rewrites the cache: the deleted b/Serif.ttf goes, and the new file
  // is put after the kept entries, not sorted in among them.
  EXPECT_EQ(CachedPaths(), (std::vector<std::string>{Font("a/Sans.ttf"), Font("Mono.otf"), Font("c.ttf")}));
}

TEST_F(SystemFonts, SystemFoldersOnlyWithoutOwnFonts) {
  AddDejaVu("DejaVuSans.ttf", "System/deep/Sans.ttf");
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{folder.Native("System/deep/Sans.ttf")}));
}

TEST_F(SystemFonts, DuplicateCachePathsAreUsedOnce) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  YFont::EnsureSystemFonts();
  YXMLItem tree;
  tree.LoadFromFile(folder.Path("SystemFonts11all.cache"));
  YXMLItem* copy = tree.AddSubItem("Font");
  // The added entry becomes a second description of the same file, with the same Path.
  copy->MergeFrom(*tree.GetFirstSubItem());
  tree.SaveToFile(folder.Path("SystemFonts11all.cache"), false);
  Restart();
  EXPECT_EQ(OpensOfScan(), 0);
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{Font("Sans.ttf")}));
}

TEST_F(SystemFonts, HostileCacheCountsEveryFileAsNew) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  AddDejaVu("DejaVuSerif.ttf", "Fonts/Serif.ttf");
  // Neither content yields a usable list, so both fonts are opened again and the cache is replaced
  // by one with two entries. The restart in each round is needed, or the second round would reuse
  // the first round's list.
  for (const std::string& content : {std::string("YBX\x01\xff\xff\xff\xff garbage"), std::string(5000, '\x7f')}) {
    folder.Write("SystemFonts11all.cache", content);
    Restart();
    EXPECT_EQ(OpensOfScan(), 2);
    EXPECT_EQ(CachedPaths().size(), 2u);
  }
}

TEST_F(SystemFonts, BrokenFontFilesAreSkipped) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  folder.Write("Fonts/Noise.ttf", std::string(3000, '\x5a'));
  // The first 1500 bytes of a real font: it begins as a valid file does and then ends too soon,
  // unlike the noise file, which is wrong from its first byte.
  folder.Write("Fonts/Cut.otf", folder.Read("Fonts/Sans.ttf").substr(0, 1500));
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{Font("Sans.ttf")}));
  EXPECT_EQ(CachedPaths(), (std::vector<std::string>{Font("Sans.ttf")}));
}

TEST_F(SystemFonts, LookupsAndFallback) {
  AddDejaVu("DejaVuSansMono.ttf", "Fonts/Mono.ttf");
  AddDejaVu("DejaVuSansMono-Oblique.ttf", "Fonts/MonoOblique.ttf");
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  AddDejaVu("DejaVuSans-Bold.ttf", "Fonts/SansBold.ttf");
  YFontDescription found;
  // Names match without regard to case. The flags are bold, italic and, last, whether a face of
  // other styles will do: bold Mono throws without it below, and gives the regular file with it.
  YFont::FindSystemFont(YString("dejavu sans mono book"), false, false, false, found);
  EXPECT_EQ(Printable(found.Path), Font("Mono.ttf"));
  // Files of other styles than regular, italic and bold answer to the family and style names.
  YFont::FindSystemFont(YString("DejaVu Sans Mono Oblique"), false, true, false, found);
  EXPECT_EQ(Printable(found.Path), Font("MonoOblique.ttf"));
  ExpectYException([&] { YFont::FindSystemFont(YString("DejaVu Sans Mono Book"), true, false, false, found); },
                   "Font DejaVu Sans Mono Book was not found in the system with correct styles.");
  YFont::FindSystemFont(YString("DejaVu Sans Mono Book"), true, false, true, found);
  EXPECT_EQ(Printable(found.Path), Font("Mono.ttf"));

  // A family not installed falls back to DejaVu Sans with its styles.
  YFont::FindSystemFont(YString("Roboto"), false, false, false, found);
  EXPECT_EQ(Printable(found.Path), Font("Sans.ttf"));
  YFont::FindSystemFont(YString("Roboto"), true, false, false, found);
  EXPECT_EQ(Printable(found.Path), Font("SansBold.ttf"));
  // No italic DejaVu Sans is installed, so the fallback gives the regular face instead of
  // throwing, and the description reports the style of the file found, not the one asked for.
  YFont::FindSystemFont(YString("Roboto"), false, true, false, found);
  EXPECT_EQ(Printable(found.Path), Font("Sans.ttf"));
  EXPECT_FALSE(found.Italic);
}

TEST_F(SystemFonts, AScanAheadIsTakenWhenTheCacheDescribesEveryFile) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  AddDejaVu("DejaVuSerif.ttf", "Fonts/Serif.ttf");
  YFont::EnsureSystemFonts();
  Restart();
  const std::int32_t opensBefore = YFontFace::GetDescribedFileCount();
  YFont::ScanSystemFontsAhead();
  EXPECT_EQ(YFontFace::GetDescribedFileCount(), opensBefore);
  // The files gone after the scan ahead are still listed: the list is the one made ahead.
  std::filesystem::remove(Font("Serif.ttf"));
  // An ordinary scan drops deleted files, so the removed Serif.ttf can only still be listed if the
  // first use took over the list made ahead.
  EXPECT_EQ(OpensOfScan(), 0);
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{Font("Sans.ttf"), Font("Serif.ttf")}));
  // The next engine run lists again.
  Restart();
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{Font("Sans.ttf")}));
}

TEST_F(SystemFonts, AScanAheadMeetingAFileTheCacheLacksLeavesTheScanToTheFirstUse) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  YFont::EnsureSystemFonts();
  AddDejaVu("DejaVuSerif.ttf", "Fonts/Serif.ttf");
  // Ageing comes after the first scan has written the cache and before the scan ahead, so a save
  // by either later scan can be told apart.
  AgeCache();
  Restart();
  YFont::ScanSystemFontsAhead();
  // It opened nothing and wrote nothing: the first use describes the new file and saves the cache.
  EXPECT_TRUE(CacheIsAged());
  EXPECT_EQ(OpensOfScan(), 1);
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{Font("Sans.ttf"), Font("Serif.ttf")}));
  EXPECT_FALSE(CacheIsAged());
}

TEST_F(SystemFonts, NoFontAtAll) {
  YFontDescription found;
  ExpectYException([&] { YFont::FindSystemFont(YString("Roboto"), false, false, true, found); },
                   "Font Roboto was not found in the system.");
  AddDejaVu("DejaVuSansMono.ttf", "Fonts/Mono.ttf");
  // The lookup above has already made an empty list; without a restart the added file would stay
  // unknown.
  Restart();
  ExpectYException([&] { YFont::FindSystemFont(YString("DejaVu Sans Mono Book"), true, false, false, found); },
                   "Font DejaVu Sans Mono Book was not found in the system with correct styles.");
  // Mono is installed, but an unknown family falls back to DejaVu Sans alone, so the lookup still
  // fails. The failed Assign leaves the font without a face.
  YFont font;
  ExpectYException([&] { font.Assign(YFontRequest{YString("Roboto"), false, false, false, 12, 0}); },
                   "Font Roboto was not found in the system.");
  EXPECT_EQ(font.GetFace(), nullptr);
}

}  // namespace
