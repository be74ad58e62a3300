/*
 * Compares a bitmap with a stored PNG and, on a mismatch, leaves two pictures that show what went
 * wrong. ExpectMatchesGolden finds the golden by name, reads it into the bitmap's pixel layout and
 * builds the difference picture while it counts. When regenerating, it writes the golden and
 * compares nothing.
 */
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/drawing/images/YBitmap.h"

// Pictures compared exactly with golden PNGs that our own software drawer made. The goldens live
// in tests/golden/; with KELVORY_WRITE_GOLDENS=1 in the environment (./test.sh goldens) the
// comparison writes the golden instead. A mismatch writes <name>.actual.png and <name>.diff.png
// (differing pixels red) under the build folder's golden-failures/.
namespace GoldenImages {

inline std::filesystem::path GoldenFolder() { return std::filesystem::path(KELVORY_SOURCE_DIR) / "tests" / "golden"; }
inline std::filesystem::path FailureFolder() { return std::filesystem::path(KELVORY_BINARY_DIR) / "golden-failures"; }

// Straight-alpha pixels in memory order blue, green, red, alpha.
inline bool WritePNG(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                     const std::uint32_t* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  // The zero stride lets libpng take rows as tightly packed, so pixels must hold width times
  // height values without padding.
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}

inline bool ReadPNG(const std::filesystem::path& path, std::int32_t& width, std::int32_t& height,
                    std::vector<std::uint32_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // Set after the header is read, because that step fills in the file's own format; libpng then
  // converts any PNG to these four bytes per pixel.
  image.format = PNG_FORMAT_BGRA;
  width = static_cast<std::int32_t>(image.width);
  height = static_cast<std::int32_t>(image.height);
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

inline bool Regenerating() {
  const char* value = std::getenv("KELVORY_WRITE_GOLDENS");
  // Only the exact text "1" switches to writing; unset, empty or "true" still compares.
  return value != nullptr && std::string(value) == "1";
}

// Passes when the bitmap equals tests/golden/<name>.png pixel for pixel.
inline void ExpectMatchesGolden(const YBitmap& bitmap, const std::string& name) {
  const std::filesystem::path golden = GoldenFolder() / (name + ".png");
  const std::int32_t width = bitmap.GetWidth();
  const std::int32_t height = bitmap.GetHeight();
  if (Regenerating()) {
    // A failed ASSERT leaves this function but not the calling test, which goes on to its next
    // picture.
    ASSERT_TRUE(WritePNG(golden, width, height, bitmap.GetPixels())) << golden;
    return;
  }
  std::int32_t goldenWidth = 0;
  std::int32_t goldenHeight = 0;
  std::vector<std::uint32_t> expected;
  const bool read = ReadPNG(golden, goldenWidth, goldenHeight, expected);
  std::vector<std::uint32_t> diff(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::int64_t differing = 0;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t actual = bitmap.GetPixel(x, y);
      const bool inside = read && x < goldenWidth && y < goldenHeight;
      // The golden is indexed by its own width, which may differ from the bitmap's. Outside it, or
      // when it couldn't be read, the inverted pixel can never equal the actual one, so the
      // position counts as differing.
      const std::uint32_t wanted = inside ? expected[static_cast<std::size_t>(y) * goldenWidth + x] : ~actual;
      const bool same = wanted == actual;
      differing += same ? 0 : 1;
      // Dividing the three colours' sum by 6 gives half their average, so matching areas look dim
      // beside the red: white becomes 127. Alpha is compared but not shown here.
      const std::uint32_t grey = ((wanted & 0xFF) + (wanted >> 8 & 0xFF) + (wanted >> 16 & 0xFF)) / 6;
      diff[static_cast<std::size_t>(y) * width + x] = same ? 0xFF000000 | grey * 0x010101 : 0xFFFF0000;
    }
  }
  // The sizes need their own check, since the loop covers only the bitmap: a 4x4 bitmap inside a
  // matching 5x4 golden counts no differing pixel.
  if (read && goldenWidth == width && goldenHeight == height && differing == 0) return;
  // Must come before the writes, as libpng creates files but not folders.
  std::filesystem::create_directories(FailureFolder());
  WritePNG(FailureFolder() / (name + ".actual.png"), width, height, bitmap.GetPixels());
  WritePNG(FailureFolder() / (name + ".diff.png"), width, height, diff.data());
  ADD_FAILURE() << name << ": " << (read ? "" : "no readable golden; ") << "golden " << goldenWidth << 'x'
                << goldenHeight << ", actual " << width << 'x' << height << ", " << differing
                << " pixels differ; see " << FailureFolder();
}

}  // namespace GoldenImages
