/*
 * Checks YBitmap's PNG reader and writer on pictures built in memory. Files to read come mostly
 * from EncodePNG, which turns a PNGPicture of raw rows into bytes, while SavedPNG captures what
 * the bitmap itself writes. True-colour and grey-alpha input ends up as 0xAARRGGBB pixels; palette
 * and plain grey input ends up as a palette block with one index byte per pixel. The failure tests
 * pass LoadPNGBytes to MessageOf to get the exception text.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>

#include "ImageFileFixtures.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

// The bitmap belongs to the caller, so a test can still inspect the state that a failed load left
// behind.
YString MessageOf(void (*action)(YBitmap&, const Bytes&), YBitmap& bitmap, const Bytes& bytes) {
  try {
    action(bitmap, bytes);
  } catch (const YException& error) {
    return error.GetMessage();
  }
  return YString("no exception");
}

// Has the signature MessageOf expects, so it can be passed there as a plain function pointer.
void LoadPNGBytes(YBitmap& bitmap, const Bytes& bytes) {
  ByteStream stream(bytes);
  bitmap.LoadPNG(stream);
}

Bytes SavedPNG(const YBitmap& bitmap) {
  YMemoryStream stream;
  bitmap.SavePNG(stream);
  // The bytes are copied out here because the stream ends with this function.
  return Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
}

// Walks the chunks after the 8-byte signature. A chunk is a big-endian length, a 4-byte name, the
// data and a 4-byte checksum, hence the step of 12 + length: a first chunk with 13 data bytes at
// offset 8 puts the next one at 33. The loop condition keeps the length and the name inside the
// file.
bool HasChunk(const Bytes& png, const char* name) {
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
                                 std::uint32_t{png[at + 2]} << 8 | png[at + 3];
    if (std::memcmp(&png[at + 4], name, 4) == 0) return true;
    at += 12 + length;
  }
  return false;
}

PNGPicture NoisyRGBA(std::int32_t width, std::int32_t height) {
  PNGPicture picture{width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {}};
  // The fixed seed makes the picture depend on its size alone, so a failing run can be repeated.
  std::mt19937 random(5);
  for (std::int32_t i = 0; i < width * height * 4; ++i) picture.rows.push_back(static_cast<std::uint8_t>(random()));
  return picture;
}

TEST(PNGFile, ThirtyTwoBitBitmapSavedAndLoadedIsByteIdentical) {
  YBitmap original(YSize{37, 11});
  std::mt19937 random(1);
  for (std::int32_t y = 0; y < 11; ++y) {
    // The random value fills the alpha byte too, so the comparison below also fails if saving or
    // loading premultiplies colours or drops the colour of transparent pixels.
    for (std::int32_t x = 0; x < 37; ++x) original.SetPixel(x, y, static_cast<std::uint32_t>(random()));
  }
  const Bytes file = SavedPNG(original);
  EXPECT_FALSE(HasChunk(file, "PLTE"));
  YBitmap loaded;
  LoadPNGBytes(loaded, file);
  ASSERT_FALSE(loaded.IsPaletted());
  ASSERT_EQ(loaded.GetWidth(), 37);
  ASSERT_EQ(loaded.GetHeight(), 11);
  EXPECT_EQ(std::memcmp(loaded.GetPixels(), original.GetPixels(), 37 * 11 * 4), 0);
  EXPECT_TRUE(loaded.IsChanged());
}

TEST(PNGFile, RGBAIsReadAsBlueGreenRedAlpha) {
  const PNGPicture picture = NoisyRGBA(5, 3);
  YBitmap bitmap;
  LoadPNGBytes(bitmap, EncodePNG(picture));
  for (std::int32_t i = 0; i < 15; ++i) {
    const std::uint8_t* in = &picture.rows[std::size_t(i) * 4];
    // File order is red, green, blue, alpha: the samples 1, 2, 3, 4 must become 0x04010203.
    EXPECT_EQ(bitmap.GetPixels()[i], std::uint32_t{in[3]} << 24 | std::uint32_t{in[0]} << 16 | in[1] << 8 | in[2]);
  }
}

TEST(PNGFile, RGBGetsOpaqueAlphaAndItsTransparencyKeyIsIgnored) {
  // The key in the last field equals the first pixel, so honouring it would make that pixel
  // transparent. Both pixels must still come out with alpha 0xFF.
  PNGPicture picture{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 40, 50, 60}, {}, {10, 20, 30}};
  YBitmap bitmap;
  LoadPNGBytes(bitmap, EncodePNG(picture));
  EXPECT_EQ(bitmap.GetPixels()[0], 0xFF0A141Eu);
  EXPECT_EQ(bitmap.GetPixels()[1], 0xFF28323Cu);
}

TEST(PNGFile, PaletteWithThreeTransparencyValues) {
  // Four palette entries but three alphas: entry 1 is red with alpha 100, giving 0x64FF0000, and
  // entry 3 has no alpha of its own and becomes opaque. Entries 4 to 255, which the file does not
  // define, must read as opaque white.
  PNGPicture picture{4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 2, 3}, {10, 0, 200, 255, 0, 0, 7, 8, 9, 1, 2, 3},
                     {0, 100, 200}};
  YBitmap bitmap;
  LoadPNGBytes(bitmap, EncodePNG(picture));
  ASSERT_TRUE(bitmap.IsPaletted());
  ASSERT_NE(bitmap.GetSystemBitmap(), nullptr);
  const YPaletteBlock* block = bitmap.GetPaletteBlock();
  EXPECT_EQ(block->palette[0], 0x000A00C8u);
  EXPECT_EQ(block->palette[1], 0x64FF0000u);
  EXPECT_EQ(block->palette[2], 0xC8070809u);
  EXPECT_EQ(block->palette[3], 0xFF010203u);
  for (int i = 4; i < 256; ++i) EXPECT_EQ(block->palette[i], 0xFFFFFFFFu) << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(block->indexes[i], i);
}

TEST(PNGFile, SixteenBitRGBAIsScaledToEightBits) {
  // Samples are two bytes, high byte first: red 0xFFFF, green 0x8000, blue 0, alpha 0x1234.
  PNGPicture picture{1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x12, 0x34}, {}, {}};
  YBitmap bitmap;
  LoadPNGBytes(bitmap, EncodePNG(picture));
  // Scaling rounds: 0x8000 -> 0x80, 0x1234 -> 0x12.
  EXPECT_EQ(bitmap.GetPixels()[0], 0x12FF8000u);
}

TEST(PNGFile, OneBitGreyBecomesIndexesZeroAndFullWithTheGreyRamp) {
  // Rows start on a byte boundary, so ten one-bit pixels take two bytes and the last six bits are
  // padding. Row 0 has bits set at x = 0, 2 and 9, which gives 255 at those places in the expected
  // list.
  PNGPicture picture{10, 2, PNG_COLOR_TYPE_GRAY, 1, false, {0b10100000, 0b01000000, 0b00000000, 0b11000000}, {}, {}};
  YBitmap bitmap;
  LoadPNGBytes(bitmap, EncodePNG(picture));
  ASSERT_TRUE(bitmap.IsPaletted());
  const YPaletteBlock* block = bitmap.GetPaletteBlock();
  for (std::uint32_t i = 0; i < 256; ++i) ASSERT_EQ(block->palette[i], 0xFF000000u | i * 0x010101u);
  const std::uint8_t expected[20] = {255, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(block->indexes[i], expected[i]) << i;
}

TEST(PNGFile, LowBitPalettesAreUnpackedToOneIndexAPixel) {
  // Two bits per index, highest bits first: 00 01 10 11 gives 0, 1, 2, 3, and the top bits of the
  // second byte give the fifth index, 1.
  PNGPicture picture{5, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {0b00011011, 0b01000000}, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, {}};
  YBitmap bitmap;
  LoadPNGBytes(bitmap, EncodePNG(picture));
  ASSERT_TRUE(bitmap.IsPaletted());
  const std::uint8_t expected[5] = {0, 1, 2, 3, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bitmap.GetPaletteBlock()->indexes[i], expected[i]) << i;
}

TEST(PNGFile, InterlacedAndGreyAlphaPicturesEqualTheirPlainTwins) {
  PNGPicture plain = NoisyRGBA(19, 13);
  PNGPicture interlaced = plain;
  interlaced.interlaced = true;
  YBitmap a;
  YBitmap b;
  LoadPNGBytes(a, EncodePNG(plain));
  LoadPNGBytes(b, EncodePNG(interlaced));
  EXPECT_EQ(std::memcmp(a.GetPixels(), b.GetPixels(), 19 * 13 * 4), 0);

  // Samples come in pairs of grey and alpha. The twin repeats the grey value three times, so 50,
  // 128 becomes 50, 50, 50, 128, and both files must load to the same pixels.
  PNGPicture greyAlpha{3, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {0, 255, 50, 128, 255, 0, 7, 1, 8, 2, 9, 3}, {}, {}};
  PNGPicture twin{3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {}};
  for (std::size_t i = 0; i < greyAlpha.rows.size(); i += 2) {
    twin.rows.insert(twin.rows.end(), {greyAlpha.rows[i], greyAlpha.rows[i], greyAlpha.rows[i], greyAlpha.rows[i + 1]});
  }
  // Both bitmaps still hold the 19 x 13 picture here, so this also checks that a load replaces an
  // earlier one of another size.
  LoadPNGBytes(a, EncodePNG(greyAlpha));
  LoadPNGBytes(b, EncodePNG(twin));
  ASSERT_FALSE(a.IsPaletted());
  EXPECT_EQ(std::memcmp(a.GetPixels(), b.GetPixels(), 6 * 4), 0);
}

TEST(PNGFile, PalettedBitmapWritesTransparencyOnlyWhenAnAlphaIsNotFull) {
  YBitmap bitmap;
  std::uint32_t palette[256];
  // Opaque shades of green; entry 200 is 0xFF00C800.
  for (std::uint32_t i = 0; i < 256; ++i) palette[i] = 0xFF000000u | i << 8;
  bitmap.SetSizePalettedWithSystemBitmap(YSize{3, 2}, palette);
  for (int i = 0; i < 6; ++i) YBitmapWriter(bitmap).PaletteBlock()->indexes[i] = static_cast<std::uint8_t>(i * 40);
  const Bytes opaque = SavedPNG(bitmap);
  EXPECT_TRUE(HasChunk(opaque, "PLTE"));
  EXPECT_FALSE(HasChunk(opaque, "tRNS"));
  // Lowers one alpha from 255 to 254, the smallest change that makes the palette not fully opaque.
  // That alone must make the transparency chunk appear.
  YBitmapWriter(bitmap).PaletteBlock()->palette[200] = 0xFE00C800u;
  const Bytes translucent = SavedPNG(bitmap);
  EXPECT_TRUE(HasChunk(translucent, "tRNS"));
  YBitmap loaded;
  LoadPNGBytes(loaded, translucent);
  ASSERT_TRUE(loaded.IsPaletted());
  // 1024 bytes are the 256 palette entries of four bytes, so entries that no pixel uses must
  // survive the round trip as well.
  EXPECT_EQ(std::memcmp(loaded.GetPaletteBlock()->palette, bitmap.GetPaletteBlock()->palette, 1024), 0);
  EXPECT_EQ(std::memcmp(loaded.GetPaletteBlock()->indexes, bitmap.GetPaletteBlock()->indexes, 6), 0);
}

TEST(PNGFile, FailuresGiveTheirTexts) {
  YBitmap bitmap;
  const Bytes file = EncodePNG(NoisyRGBA(8, 8));
  // A cut file, an empty one and one without a PNG signature share a single text, so callers
  // cannot tell these causes apart by the message.
  EXPECT_EQ(MessageOf(LoadPNGBytes, bitmap, Bytes(file.begin(), file.begin() + file.size() / 2)),
            "Error loading a PNG file.");
  EXPECT_EQ(MessageOf(LoadPNGBytes, bitmap, Bytes{}), "Error loading a PNG file.");
  EXPECT_EQ(MessageOf(LoadPNGBytes, bitmap, Bytes(100, 0x42)), "Error loading a PNG file.");
  YBitmap empty;
  YMemoryStream out;
  try {
    empty.SavePNG(out);
    // Reached when no exception came; FAIL records the failure and leaves the test.
    FAIL();
  } catch (const YException& error) {
    EXPECT_EQ(error.GetMessage(), "Empty image cannot be saved to PNG.");
  }
}

TEST(PNGFile, HugeDimensionsAreRefusedBeforeAllocation) {
  // A valid header of 10000 x 10000 and no data: the cap answers before the pixels exist.
  PNGPicture picture{10000, 10000, PNG_COLOR_TYPE_PALETTE, 1, false, Bytes(10000 * 1250, 0), {0, 0, 0}, {}};
  const Bytes file = EncodePNG(picture);
  // Starts with pixels of its own, so the last check shows that a refused load empties the bitmap
  // and does not keep the old picture.
  YBitmap bitmap(YSize{2, 2});
  EXPECT_EQ(MessageOf(LoadPNGBytes, bitmap, file), "Error loading a PNG file.");
  EXPECT_TRUE(bitmap.IsEmpty());
}

}  // namespace
