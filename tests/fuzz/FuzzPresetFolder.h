#pragma once

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "foundation/system/MessageBox.h"
#include "storage/files/YFile.h"

// A user data folder of its own under /tmp for the kind "yfuzz", no shared folder, and message
// boxes that show nothing; file is the kind's collection file.
struct FuzzPresetFolder {
  explicit FuzzPresetFolder(const char* tag) {
    SetMessageBoxPresenter([](const YString&) {});
    std::string pattern = std::string("/tmp/kelvory-") + tag + "-fuzz-XXXXXX";
    root = mkdtemp(pattern.data());
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
    YFile::ForgetSystemPaths();
    YFile::CreatePath(YString::FromLatin1((root + "/Tessvane").c_str()));
    file = root + "/Tessvane/yfuzz.presets";
  }
  std::string root;
  std::string file;
};

// The file's bytes; empty when it cannot be read.
inline std::string ReadFuzzFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
