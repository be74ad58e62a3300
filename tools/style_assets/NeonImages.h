#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of the "Neon" style: straight-alpha pixels (0xAARRGGBB), rows top down.
struct NeonImage {
  std::string id;
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint32_t> pixels;
};

// Every image the "Neon" definition (ystyle.xml) names, drawn with the software drawer: dark
// rounded surfaces, thin light edges and a blue glow on what the pointer or a press wakes up.
std::vector<NeonImage> DrawNeonImages();
