#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/fonts/YFont.h"

// The text benchmarks' face: DejaVu Sans from the system's fonts, the same face their references
// draw with.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Loads DejaVu Sans at size into font; bytes keeps the file, which the font reads from.
inline void LoadDejaVu(YFont& font, std::string& bytes, std::int32_t size) {
  std::ifstream in(kDejaVu, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  font.LoadFromMemory(stream, false, false, size, 0);
}
