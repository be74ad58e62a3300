#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/fonts/YFont.h"

// DejaVu Sans from the system's font folder (fonts-dejavu-core): the face the text goldens, the
// text benchmarks and their references draw with.
constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A font file at a pixel height; false when the file cannot be read. The font keeps its own copy.
inline bool LoadFontFile(YFont& font, const std::string& path, double height) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) return false;
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  font.LoadFromMemory(stream, false, false, height, 0);
  return font.GetFace() != nullptr;
}

// At a pixel height; false when the file cannot be read.
inline bool LoadDejaVuSans(YFont& font, double height) { return LoadFontFile(font, kDejaVuSansPath, height); }
