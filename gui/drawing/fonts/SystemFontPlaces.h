#pragma once

#include <vector>

#include "foundation/text/YString.h"

// Where the system font list looks: the framework's own folder first, the system folders only
// when that one holds no font, and the cache file.
struct SystemFontPlaces {
  YString OwnFolder;
  std::vector<YString> SystemFolders;
  YString CacheFile;

  // The places in use: the data folders of the framework and the XDG font folders, unless a test
  // set others.
  static SystemFontPlaces Get();
  // Empty places restore the defaults.
  static void Set(const SystemFontPlaces& places);
};
