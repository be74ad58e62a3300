#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// What a folder's own ".dirsettings" file says about its node in folder trees: the caption font
// (an index among the style's fonts, -1 for the tree's own) and the place among its siblings
// (smaller first). The file is a data tree in any stored form; only its root's "font" and
// "priority" are read. The program never writes it.
struct YDirectorySettings {
  std::int32_t fontIndex = -1;
  std::int8_t order = 0;
};

// Files from any folder the user walks into are read only up to this size; a larger one is
// ignored as if it were absent.
constexpr std::int64_t kMaxDirectorySettingsBytes = 64 * 1024;

// Applies the stored tree in bytes to settings. A tree that cannot be read, or an attribute that
// cannot be, leaves what was taken before it; nothing is raised.
void ParseDirectorySettings(const void* bytes, std::int64_t length, YDirectorySettings& settings);
// Reads folder/.dirsettings when it exists and is small enough.
void ReadDirectorySettings(const YString& folder, YDirectorySettings& settings);
