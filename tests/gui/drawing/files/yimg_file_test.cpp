/*
 * Checks the YIMG reader in its forms: from a stream, from a named file, from memory, halved while
 * reading, by single band, and header only. Type 0 images must come back exactly, while type 2
 * keeps alpha exact but sends colours through JPEG. Where there is no fixed expectation, one
 * reader checks another: memory against file, and the halved read against the whole read passed
 * through Halve. The decoding steps for frame differences and alpha planes are also called
 * directly with small worked values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "ImageFileFixtures.h"
#include "foundation/system/YException.h"
#include "gui/drawing/files/YIMGBands.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

// Runs either the size-only read or the full load, since the two accept different headers. A load
// without an exception gives "ok".
YString MessageOf(const Bytes& file, bool headerOnly) {
  ByteStream stream(file);
  YBitmap bitmap;
  try {
    if (headerOnly) {
      bitmap.ReadYIMGSize(stream);
    } else {
      bitmap.LoadYIMG(stream);
    }
  } catch (const YException& error) {
    return error.GetMessage();
  }
  return YString("ok");
}

TEST(YIMGFile, TypeZeroIsExact) {
  std::vector<std::uint32_t> pixels(13 * 7);
  std::mt19937 random(2);
  for (auto& p : pixels) p = static_cast<std::uint32_t>(random());
  const Bytes file = WriteYIMGType0(13, 7, pixels.data());
  ByteStream stream(file);
  YBitmap bitmap;
  bitmap.LoadYIMG(stream);
  ASSERT_EQ(bitmap.GetWidth(), 13);
  ASSERT_EQ(bitmap.GetHeight(), 7);
  EXPECT_EQ(std::memcmp(bitmap.GetPixels(), pixels.data(), pixels.size() * 4), 0);
}

TEST(YIMGFile, TypeTwoKnobStripKeepsItsAlphaExactly) {
  // A strip of 6 frames, 16 x 16 each, sharing most of one round mask.
  const std::int32_t side = 16;
  std::vector<std::uint32_t> pixels(side * side * 6);
  for (std::int32_t f = 0; f < 6; ++f) {
    for (std::int32_t y = 0; y < side; ++y) {
      for (std::int32_t x = 0; x < side; ++x) {
        const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
        // The centre is opaque and the outside transparent in every frame; just the ring between
        // them changes, from alpha 100 in frame 0 to 200 in frame 5. The frames therefore differ
        // in few places, yet each must come back with its own ring.
        const std::uint32_t alpha = d < 40 ? 255 : d < 60 ? static_cast<std::uint32_t>(100 + f * 20) : 0;
        pixels[std::size_t((f * side + y) * side + x)] = alpha << 24 | 0x406080;
      }
    }
  }
  const Bytes file = WriteYIMGType2(side, side * 6, pixels.data(), side);
  ByteStream stream(file);
  YBitmap bitmap;
  bitmap.LoadYIMG(stream);
  ASSERT_EQ(bitmap.GetHeight(), side * 6);
  for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(bitmap.GetPixels()[i] >> 24, pixels[i] >> 24) << i;
  // The colours went through JPEG: near, not exact.
  EXPECT_NEAR(static_cast<int>((bitmap.GetPixels()[0] >> 16) & 0xFF), 0x40, 4);
}

TEST(YIMGFile, TypeTwoFollowsTheDecodedSizeWhenTheHeaderDisagrees) {
  std::vector<std::uint32_t> pixels(8 * 8, 0x80FFFFFF);
  // One side is smaller than the real 8 and one larger, so neither too small nor too large a
  // header size may win over the decoded picture.
  for (const std::int32_t headerSide : {3, 1000}) {
    Bytes file = WriteYIMGType2(8, 8, pixels.data(), 1);
    // Overwrites width and height, the 4-byte values at offsets 4 and 8, after the image data has
    // been written.
    for (const int at : {4, 8}) std::memcpy(&file[at], &headerSide, 4);
    ByteStream stream(file);
    YBitmap bitmap;
    bitmap.LoadYIMG(stream);
    EXPECT_EQ(bitmap.GetWidth(), 8);
    EXPECT_EQ(bitmap.GetHeight(), 8);
  }
}

TEST(YIMGFile, HeaderChecks) {
  // 262144 is the largest side accepted, and a height of 0 is no error.
  EXPECT_EQ(MessageOf(YIMGHeader(262144, 0, 0, 0, 0, 0), false), "ok");
  EXPECT_EQ(MessageOf(YIMGHeader(262145, 0, 0, 0, 0, 0), false), "YIMG file is corrupt.");
  EXPECT_EQ(MessageOf(YIMGHeader(-1, 4, 0, 0, 0, 0), true), "YIMG file is corrupt.");
  // Each side is within the limit, but the product is 2 to the power 36, so the pixel count is
  // checked as well and must not be computed in 32 bits.
  EXPECT_EQ(MessageOf(YIMGHeader(262144, 262144, 0, 0, 0, 0), true), "YIMG file is corrupt.");
  Bytes wrongMagic = YIMGHeader(1, 1, 0, 0, 0, 0);
  wrongMagic[0] = 'X';
  EXPECT_EQ(MessageOf(wrongMagic, false), "YIMG file is corrupt.");
  // The size-only read accepts the unknown type 7; the full load of the same header refuses it.
  EXPECT_EQ(MessageOf(YIMGHeader(4, 4, 0, 7, 0, 0), true), "ok");
  EXPECT_EQ(MessageOf(YIMGHeader(4, 4, 0, 7, 0, 0), false), "Unknown YIMG file type. Please update the software.");
  // One byte short of the 36-byte header, so the read fails before the magic is judged.
  EXPECT_EQ(MessageOf(Bytes(35, 0), false), "Could not read the required data from stream.");
}

TEST(YIMGFile, SizeOnlyHeaderGivesASizeWithoutPixels) {
  // The header is the whole file: 2652 is 51 frames of 52 rows, and no image data follows. The
  // size must be available without it.
  const Bytes file = YIMGHeader(52, 2652, 52, 2, 0, 0);
  ByteStream stream(file);
  YBitmap bitmap;
  bitmap.ReadYIMGSize(stream);
  EXPECT_EQ(bitmap.GetWidth(), 52);
  EXPECT_EQ(bitmap.GetHeight(), 2652);
  EXPECT_TRUE(bitmap.IsSizedWithoutPixels());
}

TEST(YIMGFile, FrameDeltaAndKeyedAlpha) {
  YBitmap bitmap(YSize{2, 4});
  const std::uint32_t stored[8] = {0x01020304, 0x05060708, 0x80808080, 0x81807F80, 0x80808080, 0x80808080,
                                   0x7F7F7F7F, 0x80808080};
  std::memcpy(YBitmapWriter(bitmap).Pixels(), stored, sizeof stored);
  YBitmap same(bitmap);
  // The frame height equals the bitmap height, so there is no second frame and nothing may change.
  same.DecodeFrameDelta(4);
  EXPECT_EQ(std::memcmp(same.GetPixels(), stored, sizeof stored), 0);
  // With one row per frame, each byte after the first row is a difference from the decoded row
  // above, offset by 0x80. 0x81807F80 on top of 0x05060708 means +1, 0, -1, 0 and gives
  // 0x06060608. Differences add up, so rows must be decoded from the top down.
  bitmap.DecodeFrameDelta(1);
  const std::uint32_t decoded[8] = {0x01020304, 0x05060708, 0x01020304, 0x06060608, 0x01020304, 0x06060608,
                                    0x00010203, 0x06060608};
  EXPECT_EQ(std::memcmp(bitmap.GetPixels(), decoded, sizeof decoded), 0);

  YBitmap alpha(YSize{2, 3});
  // Here the differences refer to the first frame and not to the one before. In the last row 128
  // means no change and gives 20, the first row's value, although the row between holds 21; 127
  // gives 10 - 1 = 9.
  const Bytes plane{10, 20, 128, 129, 127, 128};
  ByteStream stream(plane);
  alpha.ReadKeyedAlpha(stream, 1);
  const std::uint32_t expected[6] = {10, 20, 10, 21, 9, 20};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(alpha.GetPixels()[i] >> 24, expected[i]) << i;
}

struct TemporaryFile {
  std::string path;
  TemporaryFile(const char* name, const Bytes& bytes) : path(std::string(::testing::TempDir()) + name) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before a test opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // The destructor deletes the file, so a copy going out of scope would remove it under the
  // original. The table in the next test holds pointers for that reason.
  ~TemporaryFile() { std::remove(path.c_str()); }
  YString Name() const { return YString::FromLatin1(path.c_str()); }
};

TEST(LoadFile, ChoosesTheReaderByExtensionWithTGALast) {
  const Bytes tga{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0x20, 1, 2, 3};
  std::vector<std::uint32_t> pixel{0x11223344};
  // Colour type 6 is RGB with alpha, and the samples are in file order, so the expected pixel is
  // 0x11223344.
  PNGPicture picture{1, 1, 6, 8, false, {0x22, 0x33, 0x44, 0x11}, {}, {}};
  // TGA bytes load both under a PNG name and with no extension, so the TGA reader also serves as
  // the fallback.
  const TemporaryFile tgaAsPNG("tga_in_capitals.PNG", tga);
  const TemporaryFile tgaBare("tga_without_extension", tga);
  const TemporaryFile png("plain.png", EncodePNG(picture));
  // PNG bytes under a JPEG name must fail: the content is not used to pick the PNG reader.
  const TemporaryFile pngAsJPEG("png_named.jpg", EncodePNG(picture));
  // The mixed-case extension must still lead to the YIMG reader.
  const TemporaryFile yimg("image.YImg", WriteYIMGType0(1, 1, pixel.data()));
  struct Row {
    const TemporaryFile* file;
    std::uint32_t pixel;
  };
  for (const Row& row : {Row{&tgaAsPNG, 0xFF030201}, Row{&tgaBare, 0xFF030201}, Row{&png, 0x11223344},
                         Row{&yimg, 0x11223344}}) {
    SCOPED_TRACE(row.file->path);
    YBitmap bitmap;
    bitmap.LoadFile(row.file->Name());
    ASSERT_EQ(bitmap.GetWidth(), 1);
    EXPECT_EQ(bitmap.GetPixels()[0], row.pixel);
  }
  for (const YString& name : {pngAsJPEG.Name(), YString::FromLatin1((::testing::TempDir() + "missing.png").c_str())}) {
    YBitmap bitmap;
    try {
      bitmap.LoadFile(name);
      ADD_FAILURE() << "no exception";
    } catch (const YException& error) {
      // A file with the wrong content and a missing file give the same text with the full name in
      // it; a reader's own message does not get through.
      YString expected("Could not load image \"");
      expected.Append(name);
      expected.Append(YString("\"."));
      EXPECT_EQ(error.GetMessage(), expected);
    }
  }
}

TEST(YIMGFile, FromMemoryEqualsTheFileAndLeavesTheBlock) {
  std::vector<std::uint32_t> pixels(12 * 24);
  std::mt19937 random(5);
  // Setting this bit keeps alpha at 16 or more, so no pixel is fully transparent.
  for (auto& p : pixels) p = static_cast<std::uint32_t>(random()) | 0x10000000;
  for (const Bytes& image : {WriteYIMGType0(12, 24, pixels.data()), WriteYIMGType2(12, 24, pixels.data(), 12)}) {
    // Both images use the same file name; this works because the file is deleted at the end of
    // each pass.
    const TemporaryFile file("from_memory.yimg", image);
    YBitmap fromFile;
    fromFile.LoadFile(file.Name());
    // The copy shows whether decoding wrote into the caller's block, which must stay unchanged.
    const Bytes before = image;
    YBitmap fromMemory;
    fromMemory.LoadYIMGFromMemory(image.data(), static_cast<std::int32_t>(image.size()));
    EXPECT_EQ(image, before);
    ASSERT_EQ(fromMemory.GetWidth(), fromFile.GetWidth());
    ASSERT_EQ(fromMemory.GetHeight(), fromFile.GetHeight());
    EXPECT_EQ(std::memcmp(fromMemory.GetPixels(), fromFile.GetPixels(), pixels.size() * 4), 0);
  }
}

TEST(YIMGFile, FromMemoryFailures) {
  const Bytes valid = YIMGHeader(2, 2, 0, 0, 0, 0);
  Bytes wrongMagic = valid;
  wrongMagic[1] = 'J';
  struct Row {
    const std::uint8_t* data;
    std::int32_t size;
    const char* message;
  };
  // A size of 35, 0 or -40 and a null block of size 0 all count as data that ends early. With 36
  // bytes the header is complete, so the wrong magic is what gets reported.
  for (const Row& row : {Row{valid.data(), 35, "Could not read the required data from stream."},
                         Row{valid.data(), 0, "Could not read the required data from stream."},
                         Row{nullptr, 0, "Could not read the required data from stream."},
                         Row{valid.data(), -40, "Could not read the required data from stream."},
                         Row{wrongMagic.data(), 36, "YIMG file is corrupt."}}) {
    SCOPED_TRACE(row.size);
    YBitmap bitmap;
    try {
      bitmap.LoadYIMGFromMemory(row.data, row.size);
      ADD_FAILURE() << "no exception";
    } catch (const YException& error) {
      EXPECT_EQ(error.GetMessage(), YString::FromLatin1(row.message));
    }
  }
}

// Pixels of every alpha kind: transparent, opaque and in between, in random colours.
std::vector<std::uint32_t> MixedAlphaPixels(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
  std::mt19937 random(seed);
  for (auto& p : pixels) {
    const std::uint32_t kind = random() % 4;
    // Transparent and opaque take about a quarter of the pixels each; the remaining half gets a
    // random alpha.
    const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
    p = alpha << 24 | (static_cast<std::uint32_t>(random()) & 0xFFFFFF);
  }
  return pixels;
}

// The halved read against the whole read halved: even sides (one band, several, a last short
// one, rows wider than a band), odd sides and the JPEG form (read whole, then halved).
TEST(YIMGFile, HalvedFromMemoryIsTheWholeImageHalved) {
  struct Row {
    std::int32_t width;
    std::int32_t height;
    bool jpeg;
  };
  for (const Row& row : {Row{2, 2, false}, Row{20, 60, false}, Row{176, 406, false}, Row{9000, 6, false},
                         Row{13, 8, false}, Row{12, 7, false}, Row{20, 60, true}}) {
    SCOPED_TRACE(::testing::Message() << row.width << " x " << row.height << (row.jpeg ? " JPEG" : ""));
    // The width is the seed, so a failing row always fails with the same pixels.
    const std::vector<std::uint32_t> pixels = MixedAlphaPixels(row.width, row.height, std::uint32_t(row.width));
    const Bytes image = row.jpeg ? WriteYIMGType2(row.width, row.height, pixels.data(), 0)
                                 : WriteYIMGType0(row.width, row.height, pixels.data());
    const auto size = static_cast<std::int32_t>(image.size());
    YBitmap whole;
    whole.LoadYIMGFromMemory(image.data(), size);
    YBitmap expected;
    // Halving the whole image is the reference, so this test proves that both routes agree and not
    // that Halve itself is right.
    expected.Halve(whole);
    YBitmap halved;
    halved.LoadYIMGHalvedFromMemory(image.data(), size);
    ASSERT_EQ(halved.GetWidth(), expected.GetWidth());
    ASSERT_EQ(halved.GetHeight(), expected.GetHeight());
    EXPECT_EQ(std::memcmp(halved.GetPixels(), expected.GetPixels(), std::size_t(expected.GetWidth()) * std::size_t(expected.GetHeight()) * 4), 0);
  }
}

// A cut block fails as the whole read does and leaves a whole bitmap: the rows halved, then white.
TEST(YIMGFile, ACutHalvedReadFailsAsTheWholeReadAndLeavesWhatItRead) {
  // With one opaque colour everywhere, halving leaves the colour unchanged, so in the result it
  // marks rows that were read and white marks rows that were not.
  const std::vector<std::uint32_t> pixels(std::size_t{40} * 400, 0xFF204060u);
  const Bytes image = WriteYIMGType0(40, 400, pixels.data());
  // The cuts leave the bare header, a few bytes more, half the file, and all but the last five
  // bytes.
  for (const std::size_t cut : {std::size_t{36}, std::size_t{60}, image.size() / 2, image.size() - 5}) {
    SCOPED_TRACE(cut);
    const auto size = static_cast<std::int32_t>(cut);
    YString wholeMessage("none"), halvedMessage("none");
    YBitmap whole, halved;
    try {
      whole.LoadYIMGFromMemory(image.data(), size);
    } catch (const YException& error) {
      wholeMessage = error.GetMessage();
    }
    try {
      halved.LoadYIMGHalvedFromMemory(image.data(), size);
    } catch (const YException& error) {
      halvedMessage = error.GetMessage();
    }
    EXPECT_TRUE(halvedMessage == wholeMessage);
    // The full halved size must be set even when the read fails.
    ASSERT_EQ(halved.GetWidth(), 20);
    ASSERT_EQ(halved.GetHeight(), 200);
    const std::uint32_t* out = halved.GetPixels();
    std::size_t i = 0;
    while (i < 20 * 200 && out[i] == 0xFF204060u) ++i;
    // The count of leading coloured pixels must be a multiple of the width 20, so no row is half
    // filled; 45 would mean two rows and a piece of a third.
    EXPECT_EQ(i % 20, 0u);
    for (; i < 20 * 200; ++i) ASSERT_EQ(out[i], 0xFFFFFFFFu) << i;
  }
}

}  // namespace

// A band read of a picture with no columns, or a band the table does not hold, is a corrupt
// image, whole or halved.
TEST(YIMGFile, ABandReadOfNoColumnsOrOfNoBandIsACorruptImage) {
  const std::vector<std::uint32_t> pixels(16, 0xFF102030u);
  const Bytes narrow = WriteYIMGType0(0, 4, pixels.data());
  const Bytes square = WriteYIMGType0(4, 4, pixels.data());
  // Two offsets describe bands 0 and 1, so bands 2 and -1 lie just outside the table.
  const std::uint32_t offsets[2] = {40, 40};
  const YIMGBands bands{2, 2, offsets};
  struct Case {
    const Bytes* image;
    std::int32_t band;
    bool halved;
  };
  // The picture without columns is asked for bands 0 and 1, which the table does hold, so its
  // width must cause the refusal. The square picture has a valid size, so there the band number
  // must cause it.
  for (const Case& each : {Case{&narrow, 0, true}, Case{&narrow, 1, true}, Case{&square, 2, false}, Case{&square, -1, true}}) {
    YBitmap rows;
    try {
      rows.LoadYIMGBandFromMemory(each.image->data(), std::int32_t(each.image->size()), bands, each.band, each.halved);
      ADD_FAILURE() << "no exception for band " << each.band;
    } catch (const YException& error) {
      EXPECT_EQ(error.GetMessage(), YString("YIMG file is corrupt."));
    }
  }
}
