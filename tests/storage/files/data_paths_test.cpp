/*
 * Checks where YDataPaths places data: next to the plug-in bundle, and in folders below the user's
 * data folder, along with the path of the running program. The last case points XDG_DATA_HOME at a
 * temporary folder and drops the system paths that YFile remembers, before and after.
 */
#include "storage/files/YDataPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

TEST(DataPaths, SharedDataLiesInTheFolderThatHoldsTheBundle) {
  struct Row {
    const char* library;
    const char* folder;
  };
  // A part named like "Kelvory.vst3", in either case, is the bundle, and the result is the folder
  // above it. A parent called just ".vst3" is no bundle. Without one, the library's own folder is
  // the answer.
  const Row rows[] = {
      {"/home/u/.vst3/Kelvory.vst3/Contents/x86_64-linux/Kelvory.so", "/home/u/.vst3"},
      {"/usr/lib/vst3/Kelvory.VST3/Contents/x86_64-linux/Kelvory.so", "/usr/lib/vst3"},
      {"/home/u/.vst/Kelvory.so", "/home/u/.vst"},
      {"/home/u/.vst3/Kelvory.so", "/home/u/.vst3"},
      {"/Kelvory.so", "/"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Printable(YDataPaths::GetBundleFolder(YString::Literal(row.library))), row.folder) << row.library;
  }
}

TEST(DataPaths, TheProgramKnowsItsOwnPath) {
  EXPECT_EQ(std::string(SystemPath(YDataPaths::GetLibraryPath()).Get()),
            std::filesystem::canonical("/proc/self/exe").string());
}

TEST(DataPaths, UserFoldersAreMadeBelowTheUsersDataFolder) {
  TemporaryFolder folder;
  ScopedEnvironment data("XDG_DATA_HOME", folder.Native());
  YFile::ForgetSystemPaths();
  EXPECT_EQ(Printable(YDataPaths::GetDataPath_User("Kelvory/Presets")),
            Printable(folder.Path("Tessvane/Kelvory/Presets")));
  EXPECT_TRUE(folder.Has("Tessvane/Kelvory/Presets"));
  // Asking for a file's path creates no file, whereas the call for a folder above did create the
  // folder.
  EXPECT_EQ(Printable(YDataPaths::GetDataPath_File_User("GPU.xml")), Printable(folder.Path("Tessvane/GPU.xml")));
  EXPECT_FALSE(folder.Has("Tessvane/GPU.xml"));
  // Remembered paths would go on naming this temporary folder in later tests.
  YFile::ForgetSystemPaths();
}

}  // namespace
