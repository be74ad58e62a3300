#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/drawing/fonts/SystemFontPlaces.h"
#include "gui/drawing/fonts/YFont.h"
#include "support/TemporaryFolder.h"

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// A running font engine whose font list comes from a temporary "Fonts" folder, with the system
// folder and the cache file beside it.
class FontFolders : public testing::Test {
 protected:
  void SetUp() override {
    folder.MakeFolder("Fonts");
    folder.MakeFolder("System");
    UsePlaces();
    YFont::StartFontEngine();
  }
  void TearDown() override {
    YFont::StopFontEngine();
    SystemFontPlaces::Set(SystemFontPlaces());
  }

  void UsePlaces() {
    SystemFontPlaces places;
    places.OwnFolder = folder.Path("Fonts");
    places.SystemFolders = {folder.Path("System")};
    places.CacheFile = folder.Path("SystemFonts11all.cache");
    SystemFontPlaces::Set(places);
  }
  void AddDejaVu(const std::string& file, const std::string& target) const {
    std::filesystem::create_directories(std::filesystem::path(folder.Native(target)).parent_path());
    std::filesystem::copy_file(std::string(kDejaVuFolder) + file, folder.Native(target));
  }
  // Stops and starts the engine, so the next use scans again.
  static void Restart() {
    YFont::StopFontEngine();
    YFont::StartFontEngine();
  }

  TemporaryFolder folder;
};
