#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StyleTestSupport.h"
#include "support/ResourceLibraries.h"

// A 32-bit TGA with the given pixels (0xAARRGGBB), rows top down.
inline std::string TGAPixels(std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& pixels) {
  std::string bytes = TGABytes(width, height, 0).substr(0, 18);
  for (std::uint32_t pixel : pixels)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(pixel >> shift));
  return bytes;
}

// Fixtures write attributes in single quotes; the tree reader takes double ones.
inline std::string DoubleQuoted(std::string xml) {
  for (char& c : xml)
    if (c == '\'') c = '"';
  return xml;
}

inline std::unique_ptr<YXMLItem> Node(const std::string& xml) { return TreeFromXML(DoubleQuoted(xml)); }

// A textured style that has read a definition with the root attributes and extra elements, and
// whose resources hold the images.
inline std::unique_ptr<YTexturedStyle> StyleWithImages(const std::string& rootAttributes,
                                                       const std::vector<SmallResource>& resources,
                                                       const std::string& elements = "") {
  return ReadStyle(StyleLibrary(DefinitionXML(rootAttributes, std::string(kPlainFonts) + DoubleQuoted(elements)), resources));
}
