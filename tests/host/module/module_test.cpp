/*
 * Checks what a module sets up when it is part of a program rather than of a loaded library: its
 * path and folder name, the floating-point mode of its thread, the resources it reads and the
 * user's data paths. The library globals and the resource store are shared by the whole process,
 * so each test stops the globals at its end, which also empties the store.
 */
#include <unistd.h>
#include <xmmintrin.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CountingModuleFactory.h"
#include "foundation/system/YLibraryGlobals.h"
#include "host/module/YModule.h"
#include "host/module/YModuleRegistry.h"
#include "platform/PlatformThreads.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"
#include "storage/resources/YResourceStore.h"
#include "support/ResourceLibraries.h"
#include "support/TemporaryFolder.h"

namespace {

std::string Narrow(const YString& text) { return SystemPath(text).Get(); }

std::string ProgramPath() { return std::filesystem::canonical("/proc/self/exe").string(); }

class PlainModule final : public YModule {};

TEST(Module, InitializeInAProgramTakesTheProgramsPathAndKeepsAFolderNameSetBefore) {
  {
    PlainModule module;
    EXPECT_EQ(module.GetCreatorThread(), platform::CurrentThreadId());
    // The mask joins flush-to-zero (0x8000) and denormals-are-zero (0x0040); comparing with the
    // whole mask requires both bits.
    EXPECT_EQ(_mm_getcsr() & 0x8040u, 0x8040u) << "denormals are flushed on the creating thread";
    module.Initialize();
    EXPECT_EQ(Narrow(module.GetFilePath()), ProgramPath());
    EXPECT_EQ(Narrow(module.GetFolderName()), "host_tests");
  }
  {
    PlainModule module;
    module.SetFolderName("Own");
    module.Initialize();
    EXPECT_EQ(Narrow(module.GetFolderName()), "Own");
  }
  YLibraryGlobals::Get().Stop();
}

TEST(Module, WithoutAnEmbeddedLibraryTheResourceFileBesideTheLibraryIsRead) {
  // The program's name has no extension, so the resource file's name is the program's and ".yrf".
  const std::string resourceFile = ProgramPath() + ".yrf";
  {
    std::ofstream out(resourceFile, std::ios::binary);
    out << SmallLibraryOf({{"fromfile", "bytes", false}});
  }
  {
    PlainModule module;
    module.Initialize();
    EXPECT_TRUE(GetResourceStore().HasResource("fromfile"));
  }
  // The file lies beside the test program itself, so it has to go before the second module looks
  // for it.
  std::filesystem::remove(resourceFile);
  YLibraryGlobals::Get().Stop();
  EXPECT_TRUE(GetResourceStore().IsEmpty());

  // A missing file is no error.
  PlainModule module;
  module.Initialize();
  EXPECT_TRUE(GetResourceStore().IsEmpty());
  YLibraryGlobals::Get().Stop();
}

TEST(Module, DataPathsLieBelowTheUsersDataFolderAndAreReturnedWhenTheyCannotBeMade) {
  TemporaryFolder folder;
  folder.MakeFolder("data");
  ScopedEnvironment data("XDG_DATA_HOME", folder.Native("data"));
  // Drops the remembered system paths so that the changed XDG_DATA_HOME takes effect; the call at
  // the end keeps this temporary folder from reaching later tests.
  YFile::ForgetSystemPaths();
  PlainModule module;
  module.SetFolderName("Kelvory");
  EXPECT_EQ(Narrow(module.GetDataPath_File_User("settings.xml")), folder.Native("data/Tessvane/Kelvory/settings.xml"));
  EXPECT_TRUE(folder.Has("data/Tessvane/Kelvory"));
  EXPECT_FALSE(folder.Has("data/Tessvane/Kelvory/settings.xml"));

  // Without write permission no new folder can be made below this one.
  std::filesystem::permissions(folder.Native("data/Tessvane"), std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::owner_exec);
  // Root is not bound by permission bits and could make the folder, so the check is left out for
  // it.
  if (geteuid() != 0) {
    EXPECT_EQ(Narrow(module.GetDataPath_User("Locked/Deeper")), folder.Native("data/Tessvane/Locked/Deeper"));
    EXPECT_FALSE(folder.Has("data/Tessvane/Locked"));
  }
  YFile::ForgetSystemPaths();
  YLibraryGlobals::Get().Stop();
}

}  // namespace
