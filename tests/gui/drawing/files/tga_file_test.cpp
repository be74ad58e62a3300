/*
 * Feeds hand-made TGA files to YBitmap::LoadTGA and checks pixels, palette use, clip rectangle and
 * errors. Two tables drive the tests: one pairs a header and body with the expected colours, the
 * other pairs broken files with an exception text and code. The TGA function turns a TGAHeader and
 * a body into file bytes, so a table row states just the fields that vary.
 */
#include <gtest/gtest.h>

#include "ImageFileFixtures.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

// The tables fill this by position, so reordering or inserting a field shifts the values in their
// rows. The map's first index and the picture origin have no field here; TGA writes them as zeros.
struct TGAHeader {
  std::uint8_t idLength = 0;
  std::uint8_t mapType = 0;
  std::uint8_t imageType = 2;
  std::uint16_t mapLength = 0;
  std::uint8_t entryBits = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t depth = 24;
  // Bit 0x20 marks rows stored from the top down. Without it the first stored row is the bottom
  // one, as the first two cases show with the same body.
  std::uint8_t descriptor = 0x20;
};

// Builds the 18-byte header with 16-bit values low byte first, so a width of 300 is written as
// 0x2C, 0x01. The id bytes come next, then the body, which must hold the colour map, if there is
// one, before the pixels.
Bytes TGA(const TGAHeader& h, const Bytes& body) {
  Bytes out{h.idLength,
            h.mapType,
            h.imageType,
            0,
            0,
            static_cast<std::uint8_t>(h.mapLength),
            static_cast<std::uint8_t>(h.mapLength >> 8),
            h.entryBits,
            0,
            0,
            0,
            0,
            static_cast<std::uint8_t>(h.width),
            static_cast<std::uint8_t>(h.width >> 8),
            static_cast<std::uint8_t>(h.height),
            static_cast<std::uint8_t>(h.height >> 8),
            h.depth,
            h.descriptor};
  out.insert(out.end(), h.idLength, 0xEE);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

struct Case {
  const char* what;
  TGAHeader header;
  Bytes body;
  bool paletted;
  std::vector<std::uint32_t> colors;  // every pixel as 0xAARRGGBB
};

TEST(TGAFile, EveryHeaderCase) {
  // In 16-bit pixels the top bit becomes alpha 0x80 or 0, and five-bit channels are shifted left
  // by three, so 31 gives 0xF8. Packet 0x85 is a run of 6 of which just 4 fit the 2 x 2 picture. A
  // map entry of 25 bits takes four bytes, so two entries skip eight bytes and stay white. The
  // 15-bit case has no body at all and must still load.
  const Case cases[] = {
      {"24-bit top-down", {0, 0, 2, 0, 0, 1, 2, 24, 0x20}, {1, 2, 3, 4, 5, 6}, false, {0xFF030201, 0xFF060504}},
      {"24-bit bottom-up", {0, 0, 2, 0, 0, 1, 2, 24, 0x00}, {1, 2, 3, 4, 5, 6}, false, {0xFF060504, 0xFF030201}},
      {"16-bit attribute", {0, 0, 2, 0, 0, 2, 1, 16, 0x20}, {0xFF, 0xFF, 0xFF, 0x7F}, false, {0x80F8F8F8, 0x00F8F8F8}},
      {"8-bit grey whatever the type", {0, 0, 3, 0, 0, 2, 1, 8, 0x20}, {0x10, 0xF0}, false, {0xFF101010, 0xFFF0F0F0}},
      {"32-bit as stored", {0, 0, 2, 0, 0, 1, 1, 32, 0x20}, {1, 2, 3, 4}, false, {0x04030201}},
      {"id of 200 bytes skipped", {200, 0, 2, 0, 0, 1, 1, 24, 0x20}, {9, 8, 7}, false, {0xFF070809}},
      {"15-bit stays white", {0, 0, 2, 0, 0, 2, 1, 15, 0x20}, {}, false, {0xFFFFFFFF, 0xFFFFFFFF}},
      {"run of 128 and raw of 128",
       {0, 0, 10, 0, 0, 128, 2, 8, 0x20},
       [] {
         // 0xFF is a run packet, its low seven bits plus one giving 128 pixels of 0x33. 0x7F is a
         // raw packet of 128 pixels, whose bytes the loop adds. These are the longest packets of
         // either kind.
         Bytes b{0xFF, 0x33, 0x7F};
         for (int i = 0; i < 128; ++i) b.push_back(static_cast<std::uint8_t>(i));
         return b;
       }(),
       false,
       [] {
         std::vector<std::uint32_t> c(128, 0xFF333333);
         for (std::uint32_t i = 0; i < 128; ++i) c.push_back(0xFF000000 | i * 0x010101);
         return c;
       }()},
      {"run crossing rows, cut at the end", {0, 0, 10, 0, 0, 2, 2, 24, 0x20}, {0x85, 1, 2, 3}, false,
       {0xFF030201, 0xFF030201, 0xFF030201, 0xFF030201}},
      {"24-bit colour map, rest white",
       {0, 1, 1, 2, 24, 3, 1, 8, 0x20},
       {10, 20, 30, 40, 50, 60, 1, 0, 2},
       true,
       {0xFF3C3228, 0xFF1E140A, 0xFFFFFFFF}},
      {"32-bit colour map, run-length", {0, 1, 9, 1, 32, 3, 1, 8, 0x20}, {1, 2, 3, 4, 0x82, 0}, true,
       {0x04030201, 0x04030201, 0x04030201}},
      {"odd entry size skipped by its bytes", {0, 1, 1, 2, 25, 2, 1, 8, 0x20}, {9, 9, 9, 9, 9, 9, 9, 9, 0, 1}, true,
       {0xFFFFFFFF, 0xFFFFFFFF}},
      {"width 0 is empty", {0, 0, 2, 0, 0, 0, 5, 24, 0x20}, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = TGA(c.header, c.body);
    ByteStream stream(file);
    // The bitmap starts at 3 x 3, so the case of width 0 passes only if loading discards the old
    // size.
    YBitmap bitmap(YSize{3, 3});
    bitmap.LoadTGA(stream);
    EXPECT_EQ(bitmap.IsPaletted(), c.paletted);
    ASSERT_EQ(static_cast<std::size_t>(bitmap.GetWidth()) * bitmap.GetHeight(), c.colors.size());
    for (std::size_t i = 0; i < c.colors.size(); ++i) {
      // A paletted pixel is looked up through its index, so the table can list final colours for
      // both kinds of bitmap.
      const std::uint32_t got = c.paletted ? bitmap.GetPaletteBlock()->palette[bitmap.GetPaletteBlock()->indexes[i]]
                                           : bitmap.GetPixels()[i];
      EXPECT_EQ(got, c.colors[i]) << i;
    }
    if (!c.colors.empty()) {
      // The right and bottom edges are inclusive: a picture 2 wide and 1 high has the clip
      // rectangle 0, 0, 1, 0.
      EXPECT_EQ(bitmap.GetClipRect(), (YRect{0, 0, bitmap.GetWidth() - 1, bitmap.GetHeight() - 1}));
    }
  }
}

TEST(TGAFile, BadHeadersAndDataGiveTheirTexts) {
  struct Row {
    const char* what;
    Bytes file;
    const char* message;
    std::int32_t code;
  };
  // Code 256 goes with header faults and with reads that end early; code 0 goes with the
  // corrupt-image text. Short 24-bit pixels give the stream's text while short 32-bit pixels count
  // as corrupt. Raw packet 0x03 asks for four indexes and finds one; run packet 0x80 covers one
  // pixel, so the second has no packet left to read.
  const Row rows[] = {
      {"17 bytes", Bytes(17, 0), "Invalid file contents. No TGA header present.", 256},
      {"map too long", TGA({0, 1, 1, 257, 24, 1, 1, 8, 0x20}, {}), "Invalid file contents. Invalid TGA header.", 256},
      {"16-bit entries", TGA({0, 1, 1, 2, 16, 1, 1, 8, 0x20}, {}), "Invalid file contents. Invalid TGA header.", 256},
      {"over the pixel cap", TGA({0, 0, 2, 0, 0, 65535, 65535, 32, 0x20}, {}),
       "Invalid file contents. Invalid TGA header.", 256},
      {"short indexes", TGA({0, 1, 1, 1, 24, 4, 4, 8, 0x20}, {1, 2, 3, 0, 0}), "TGA image file is corrupt.", 0},
      {"short raw packet", TGA({0, 1, 9, 1, 24, 4, 1, 8, 0x20}, {1, 2, 3, 0x03, 0}), "TGA image file is corrupt.", 0},
      {"short 32-bit pixels", TGA({0, 0, 2, 0, 0, 2, 2, 32, 0x20}, {1, 2, 3}), "TGA image file is corrupt.", 0},
      {"short 24-bit pixel", TGA({0, 0, 2, 0, 0, 2, 1, 24, 0x20}, {1, 2, 3, 4}),
       "Could not read the required data from stream.", 256},
      {"missing packet header", TGA({0, 0, 10, 0, 0, 2, 1, 24, 0x20}, {0x80, 1, 2, 3}),
       "Could not read the required data from stream.", 256},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ByteStream stream(row.file);
    YBitmap bitmap;
    try {
      bitmap.LoadTGA(stream);
      // Records the failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << "no exception";
    } catch (const YException& error) {
      EXPECT_EQ(error.GetMessage(), YString::Literal(row.message));
      EXPECT_EQ(error.GetCode(), row.code);
    }
  }
}

}  // namespace
