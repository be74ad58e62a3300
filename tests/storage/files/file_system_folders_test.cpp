/*
 * Checks the table of system folders behind `YFile::GetSystemPath`. The table is filled at a
 * lookup from environment variables and `user-dirs.dirs`, then kept for the whole process, so the
 * order matters: set the variables, forget the old table, then ask. `SystemFolderSetting` does the
 * first two steps and has to exist before a test's first lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "storage/files/YFile.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

// Points every variable the table reads at a temporary folder, and fills the table afresh.
class SystemFolderSetting {
 public:
  // The members are initialized before the body runs, so the variables are in place by the time
  // the table is forgotten. `XDG_DATA_DIRS` gets two folders separated by a colon; the tests
  // expect paths built from the first.
  explicit SystemFolderSetting(const TemporaryFolder& folder)
      : home("HOME", folder.Native("home")),
        dataHome("XDG_DATA_HOME", folder.Native("data")),
        dataDirs("XDG_DATA_DIRS", folder.Native("shared") + ":/usr/share"),
        configHome("XDG_CONFIG_HOME", folder.Native("config")),
        documents("XDG_DOCUMENTS_DIR", folder.Native("docs")),
        temporary("TMPDIR", folder.Native("tmp")) {
    YFile::ForgetSystemPaths();
  }
  // Drops the paths into this test's temporary folder, so that a later test does not get them from
  // the table.
  ~SystemFolderSetting() { YFile::ForgetSystemPaths(); }

 private:
  ScopedEnvironment home, dataHome, dataDirs, configHome, documents, temporary;
};

TEST(YFileSystemPaths, TheTableFollowsTheXDGFolders) {
  TemporaryFolder folder;
  folder.MakeFolder("config");
  // The file has to be written before the first lookup, as it is read while the table is filled.
  // `$HOME` is replaced by the home folder, and the trailing slash of the music folder is dropped.
  // The relative videos entry is passed over, which leaves the default `Videos` under home.
  folder.Write("config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/NotThisOne\"\n"
               "XDG_MUSIC_DIR=\"/srv/music/\"\n"
               "XDG_VIDEOS_DIR=\"relative/is/ignored\"\n");
  const SystemFolderSetting setting(folder);
  const std::string home = folder.Native("home");
  // Downloads and pictures have no entry in the file and show the defaults under home. The last
  // two rows lie just outside the valid kinds, below 0 and at the count, and give an empty path.
  const struct {
    std::int32_t kind;
    std::string expected;
  } rows[] = {
      {kSystemPathCommonData, folder.Native("shared") + "/Tessvane"},
      {kSystemPathUserData, folder.Native("data") + "/Tessvane"},
      {kSystemPathProfile, home},
      {kSystemPathCommonDocuments, folder.Native("shared")},
      // The environment wins over the file.
      {kSystemPathDocuments, folder.Native("docs")},
      {kSystemPathProgramFiles, "/usr/lib"},
      {kSystemPathCommonProgramFiles, "/usr/local/lib"},
      {kSystemPathCommonStartMenu, folder.Native("shared") + "/applications"},
      {kSystemPathStartMenu, folder.Native("data") + "/applications"},
      {kSystemPathCommonPrograms, folder.Native("shared") + "/applications"},
      {kSystemPathPrograms, folder.Native("data") + "/applications"},
      {kSystemPathCommonDesktop, ""},
      {kSystemPathDesktop, home + "/Schreibtisch"},
      {kSystemPathSystem, "/"},
      {kSystemPathCommonLibraries, folder.Native("shared") + "/Tessvane/LIB"},
      {kSystemPathFonts, "/usr/share/fonts"},
      {kSystemPathDownloads, home + "/Downloads"},
      {kSystemPathMusic, "/srv/music"},
      {kSystemPathVideos, home + "/Videos"},
      {kSystemPathPictures, home + "/Pictures"},
      {kSystemPathTemporary, folder.Native("tmp")},
      {kSystemPathScratch, folder.Native("data") + "/Tessvane/!temp"},
      {-1, ""},
      {kSystemPathKindCount, ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Printable(YFile::GetSystemPath(row.kind)), row.expected) << row.kind;
  }
}

TEST(YFileSystemPaths, TheScratchFolderIsCreatedOnEveryRequest) {
  TemporaryFolder folder;
  const SystemFolderSetting setting(folder);
  const YString scratch = YFile::GetSystemPath(kSystemPathScratch);
  EXPECT_TRUE(folder.Has("data/Tessvane/!temp"));
  // The path is already in the table by now, so the folder can only come back if the lookup
  // creates it again and does not merely return the stored text.
  std::filesystem::remove(folder.Native("data/Tessvane/!temp"));
  EXPECT_EQ(YFile::GetSystemPath(kSystemPathScratch), scratch);
  EXPECT_TRUE(folder.Has("data/Tessvane/!temp"));
}

TEST(YFileSystemPaths, TheTableIsFilledOnce) {
  TemporaryFolder folder;
  const SystemFolderSetting setting(folder);
  const YString documents = YFile::GetSystemPath(kSystemPathDocuments);
  // Changed after the first lookup and without `ForgetSystemPaths`, so the new value must not
  // show.
  const ScopedEnvironment changed("XDG_DOCUMENTS_DIR", "/elsewhere");
  EXPECT_EQ(YFile::GetSystemPath(kSystemPathDocuments), documents);
}

TEST(YFileSystemPathsThreads, TwoThreadsGetTheSameTable) {
  TemporaryFolder folder;
  const SystemFolderSetting setting(folder);
  YString first[kSystemPathKindCount];
  YString second[kSystemPathKindCount];
  auto fill = [](YString* paths) {
    // Stops before `kSystemPathScratch`, whose lookup also creates a folder. The entries from
    // there on stay empty in both arrays.
    for (std::int32_t kind = 0; kind < kSystemPathScratch; ++kind) paths[kind] = YFile::GetSystemPath(kind);
  };
  // The variables were set before the threads start, and each thread fills its own array, so the
  // table is what they share. Either thread may be the one that fills it.
  std::thread one(fill, first);
  std::thread other(fill, second);
  // Both threads must have ended before their arrays are read.
  one.join();
  other.join();
  for (std::int32_t kind = 0; kind < kSystemPathScratch; ++kind) EXPECT_EQ(first[kind], second[kind]) << kind;
  EXPECT_EQ(Printable(first[kSystemPathDocuments]), folder.Native("docs"));
}

}  // namespace
