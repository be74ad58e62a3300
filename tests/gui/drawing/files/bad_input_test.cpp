// Every reader over files cut at every length, and over headers that promise huge pictures.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "ImageFileFixtures.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/YBitmap.h"
#include "support/AllocationCounter.h"

namespace {

using Reader = std::function<void(YBitmap&, YStream&)>;

struct Format {
  const char* name;
  Reader read;
  Bytes file;
  // Every text a failure may carry; a prefix ends in " - ".
  std::set<std::string> messages;
};

std::string Latin1(const YString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
  return out;
}

// A full text has to match exactly, while a prefix admits any ending: "Error loading JPEG file - "
// admits "Error loading JPEG file - Image too large". The size check keeps a bare " - " from
// serving as a prefix.
bool Allowed(const Format& format, const std::string& message) {
  for (const std::string& allowed : format.messages) {
    if (message == allowed) return true;
    if (allowed.size() > 3 && allowed.ends_with(" - ") && message.starts_with(allowed)) return true;
  }
  return false;
}

Bytes NoisePNG(int colorType) {
  PNGPicture picture{24, 24, colorType, 8, colorType == PNG_COLOR_TYPE_RGB_ALPHA, {}, {}, {}};
  std::mt19937 random(9);
  const int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
  // Values stay below 16, so as palette indexes they fit the 16 entries that the 48 palette bytes
  // make. The fixed seed gives the same picture at every run.
  for (int i = 0; i < 24 * 24 * channels; ++i) picture.rows.push_back(static_cast<std::uint8_t>(random() & 0x0F));
  if (colorType == PNG_COLOR_TYPE_PALETTE) picture.palette.assign(48, 0x77);
  return EncodePNG(picture);
}

Bytes SmoothRGB(std::int32_t side) {
  Bytes samples;
  for (std::int32_t i = 0; i < side * side; ++i) {
    samples.insert(samples.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / side * 9), 77});
  }
  return samples;
}

Bytes RunLengthTGA() {
  // 18 header bytes, two-byte values low byte first: a colour map of 4 entries of 24 bits, filled
  // by the 12 bytes of the next loop, and 40 x 30 pixels of 8-bit indexes.
  Bytes out{0, 1, 9, 0, 0, 4, 0, 24, 0, 0, 0, 0, 40, 0, 30, 0, 8, 0};
  for (int i = 0; i < 12; ++i) out.push_back(static_cast<std::uint8_t>(i * 20));
  for (int i = 0; i < 40 * 30 / 8; ++i) {
    out.insert(out.end(), {static_cast<std::uint8_t>(i % 2 ? 0x83 : 0x03), 1, 2, 3, 0});
  }
  return out;
}

std::vector<Format> Formats() {
  const std::set<std::string> tga{"Invalid file contents. No TGA header present.", "TGA image file is corrupt.",
                                  "Could not read the required data from stream."};
  const std::set<std::string> yimg{"Could not read the required data from stream.", "YIMG file is corrupt.",
                                   "Error loading JPEG file - ", "Source compressed stream has invalid content."};
  // 20 x 60 with 20 key rows gives the type 2 file three blocks, two of them stored as alpha
  // differences.
  std::vector<std::uint32_t> pixels(20 * 60);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
  const auto png = [](YBitmap& b, YStream& s) { b.LoadPNG(s); };
  const auto jpeg = [](YBitmap& b, YStream& s) { b.LoadJPEG(s); };
  const auto tgaReader = [](YBitmap& b, YStream& s) { b.LoadTGA(s); };
  const auto yimgReader = [](YBitmap& b, YStream& s) { b.LoadYIMG(s); };
  return {
      {"PNG RGBA interlaced", png, NoisePNG(PNG_COLOR_TYPE_RGB_ALPHA), {"Error loading a PNG file."}},
      {"PNG palette", png, NoisePNG(PNG_COLOR_TYPE_PALETTE), {"Error loading a PNG file."}},
      {"JPEG", jpeg, EncodeJPEG(40, 40, SmoothRGB(40), false), {"Error loading JPEG file - "}},
      {"TGA run-length colour map", tgaReader, RunLengthTGA(), tga},
      {"YIMG type 0", yimgReader, WriteYIMGType0(20, 60, pixels.data()), yimg},
      {"YIMG type 2", yimgReader, WriteYIMGType2(20, 60, pixels.data(), 20), yimg},
  };
}

TEST(ImageFileBadInput, EveryFormatCutAtAnyLengthFailsWithItsOwnText) {
  std::mt19937 random(4);
  for (const Format& format : Formats()) {
    SCOPED_TRACE(format.name);
    std::vector<std::size_t> lengths;
    // Every length up to 512 bytes is tried, the empty file included, but never the whole file.
    for (std::size_t n = 0; n <= std::min<std::size_t>(512, format.file.size() - 1); ++n) lengths.push_back(n);
    // Longer files add 40 lengths from 513 to one byte short of the whole; the size test also
    // keeps the modulus from being 0.
    for (int i = 0; i < 40 && format.file.size() > 513; ++i) lengths.push_back(513 + random() % (format.file.size() - 513));
    for (const std::size_t length : lengths) {
      const Bytes cut(format.file.begin(), format.file.begin() + static_cast<std::ptrdiff_t>(length));
      ByteStream stream(cut);
      YBitmap bitmap(YSize{2, 2});
      // A cut that still loads is accepted; only the text of a YException is judged, and any other
      // exception fails the test.
      try {
        format.read(bitmap, stream);
      } catch (const YException& error) {
        const std::string message = Latin1(error.GetMessage());
        EXPECT_TRUE(Allowed(format, message)) << "length " << length << ": " << message;
      }
      // Whatever was left is a whole bitmap.
      if (!bitmap.IsEmpty()) {
        ASSERT_TRUE(bitmap.GetPixels() != nullptr || bitmap.GetPaletteBlock() != nullptr) << length;
      }
    }
  }
}

TEST(ImageFileBadInput, HugeDimensionsAreRefusedBeforeAnythingLargeIsAllocated) {
  Bytes png = NoisePNG(PNG_COLOR_TYPE_PALETTE);
  // IHDR's width and height, with the chunk's CRC made right again.
  for (const int at : {16, 20}) {
    png[at] = 0x00;
    png[at + 1] = 0x00;
    png[at + 2] = 0x27;
    png[at + 3] = 0x10;
  }
  // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12, and lies at 29,
  // high byte first. With a wrong one libpng would stop at the checksum and the size would go
  // untested.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), &png[12], 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));

  Bytes jpeg = EncodeJPEG(8, 8, SmoothRGB(8), false);
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // Height and width follow the marker, its length and the precision byte; 0xFDE8 makes each
      // 65000, just under libjpeg's usual limit of 65500, so the library's own limit does not stop
      // them.
      jpeg[i + 5] = jpeg[i + 7] = 0xFD;
      jpeg[i + 6] = jpeg[i + 8] = 0xE8;
      break;
    }
  }
  const Bytes tga{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 32, 0x20};
  // 2^18 x 2^18 pixels: a product kept in 32 bits would wrap to 0 and pass for a small picture.
  const Bytes yimg = YIMGHeader(262144, 262144, 0, 0, 0, 0);
  struct Row {
    const char* what;
    Bytes file;
    std::function<void(YBitmap&, YStream&)> read;
    const char* message;
  };
  const Row rows[] = {
      {"PNG", png, [](YBitmap& b, YStream& s) { b.LoadPNG(s); }, "Error loading a PNG file."},
      {"JPEG", jpeg, [](YBitmap& b, YStream& s) { b.LoadJPEG(s); }, "Error loading JPEG file - Image too large"},
      {"TGA", tga, [](YBitmap& b, YStream& s) { b.LoadTGA(s); }, "Invalid file contents. Invalid TGA header."},
      {"YIMG", yimg, [](YBitmap& b, YStream& s) { b.LoadYIMG(s); }, "YIMG file is corrupt."},
  };
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  {
    // The watch sees a bitmap of a size that is allowed.
    const AllocationCounter watch;
    // Its pixels take 1024 x 1024 x 4 bytes, exactly 4 << 20. A counter that recorded nothing
    // would fail here instead of meeting the limit below with 0.
    YBitmap allowed(YSize{1024, 1024});
    ASSERT_GE(watch.GetLargest(), std::size_t{4} << 20);
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ByteStream stream(row.file);
    YBitmap bitmap;
    std::string message;
    // Declared outside the watch's scope so that the checks below run after the watch has ended.
    // If nothing is thrown, message stays empty and matches no row.
    std::size_t largest;
    {
      const AllocationCounter watch;
      try {
        row.read(bitmap, stream);
      } catch (const YException& error) {
        message = Latin1(error.GetMessage());
      }
      largest = watch.GetLargest();
    }
    EXPECT_EQ(message, row.message);
    // The smallest of the promised pictures, the PNG, needs 100 million bytes at one byte a pixel,
    // far above this 1 MiB.
    EXPECT_LT(largest, std::size_t{1} << 20);
  }
}

}  // namespace
