#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ResourceLibraries.h"
#include "support/TemporaryFolder.h"

// The undefined-behaviour sanitizer's runtime keeps records of the types of a library loaded with
// dlopen where the leak checker cannot see them; they are the runtime's, not the library's. Once
// the library is unloaded the checker may no longer name the runtime in their stacks, which then
// show only the unloaded library and the test that loaded it, in this file.
extern "C" const char* __lsan_default_suppressions() { return "leak:libubsan.so\nleak:module_library_test.cpp"; }

namespace {

// The library is copied into a bundle of its own, with a resource file beside it.
TEST(ModuleLibrary, ALoadedLibraryFindsItsPathAndItsEmbeddedResourcesAndNoResourceFile) {
  TemporaryFolder folder;
  const std::string root = std::filesystem::canonical(folder.Native()).string();
  folder.MakeFolder("Kelvory.vst3/Contents/x86_64-linux");
  const std::string library = root + "/Kelvory.vst3/Contents/x86_64-linux/Kelvory.so";
  std::filesystem::copy_file(KELVORY_TEST_MODULE_LIBRARY, library);
  folder.Write("Kelvory.vst3/Contents/x86_64-linux/Kelvory.yrf", SmallLibraryOf({{"fromfile", "bytes", false}}));
  folder.MakeFolder("data");
  ScopedEnvironment data("XDG_DATA_HOME", root + "/data");

  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  using Describe = const char* (*)(const char*);
  const auto describe = reinterpret_cast<Describe>(dlsym(handle, "KelvoryTestModuleDescribe"));
  ASSERT_NE(describe, nullptr);
  EXPECT_EQ(std::string(describe("Kelvory")),
            "path=" + library + "\nfolder=Kelvory\nresources=ystyle\nglobal=" + root + "\nuser=" + root +
                "/data/Tessvane/Kelvory/settings.xml\n");
  // Released and made again: the framework state starts again and loads its library again.
  EXPECT_EQ(std::string(describe("Kelvory")).find("resources=ystyle\n") != std::string::npos, true);
  EXPECT_EQ(dlclose(handle), 0);
}

}  // namespace
