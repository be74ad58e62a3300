#pragma once

// The style fuzz targets read fonts: a running font engine whose only font is DejaVu Sans, in a
// folder of the run's own.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "gui/drawing/fonts/SystemFontPlaces.h"
#include "gui/drawing/fonts/YFont.h"
#include "storage/files/FileNames.h"

struct StyleFuzzFonts {
  explicit StyleFuzzFonts(const char* name) {
    root = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root / "Fonts" / "Sans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    SystemFontPlaces places;
    places.OwnFolder = DecodeSystemName((root / "Fonts").string().c_str());
    places.CacheFile = DecodeSystemName((root / "fonts.cache").string().c_str());
    SystemFontPlaces::Set(places);
    YFont::StartFontEngine();
  }
  YString Folder(const char* name) const { return DecodeSystemName((root / name).string().c_str()); }
  std::filesystem::path root;
};
