/*
 * Loads JPEG files built in memory through YBitmap::LoadJPEG and checks the size, the packed
 * pixels and the exception texts. The colour test compares with a reference decode of the same
 * bytes and not with the source samples, because JPEG is lossy. The failure test goes through
 * LoadMessage, which turns a thrown YException into its text so that one comparison covers both
 * the throw and the wording.
 */
#include <gtest/gtest.h>

#include <random>

#include "ImageFileFixtures.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

// Three bytes per pixel, rows from the top. The casts wrap modulo 256, so red falls from 252 at x
// = 36 to 3 at x = 37.
Bytes SmoothRGB(std::int32_t width, std::int32_t height) {
  Bytes samples;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      samples.insert(samples.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                                     static_cast<std::uint8_t>((x + y) * 3)});
    }
  }
  return samples;
}

YString LoadMessage(const Bytes& bytes) {
  YBitmap bitmap;
  ByteStream stream(bytes);
  try {
    bitmap.LoadJPEG(stream);
  } catch (const YException& error) {
    return error.GetMessage();
  }
  // This text matches no expected message, so a load that wrongly succeeds fails the comparison.
  return YString("no exception");
}

TEST(JPEGFile, PixelsAreTheLibrarysRGBAsBlueGreenRedWithFullAlpha) {
  const Bytes file = EncodeJPEG(33, 17, SmoothRGB(33, 17), false);
  std::int32_t width;
  std::int32_t height;
  Bytes reference;
  DecodeJPEGReference(file, reference, width, height);
  YBitmap bitmap;
  ByteStream stream(file);
  bitmap.LoadJPEG(stream);
  ASSERT_EQ(bitmap.GetWidth(), 33);
  ASSERT_EQ(bitmap.GetHeight(), 17);
  for (std::int32_t i = 0; i < 33 * 17; ++i) {
    const std::uint8_t* rgb = &reference[std::size_t(i) * 3];
    // Alpha sits in the top byte and blue in the lowest: the samples 1, 2, 3 must give 0xFF010203.
    ASSERT_EQ(bitmap.GetPixels()[i], 0xFF000000u | std::uint32_t{rgb[0]} << 16 | rgb[1] << 8 | rgb[2]) << i;
  }
}

TEST(JPEGFile, GreyGivesEqualRedGreenAndBlue) {
  Bytes grey;
  // The 256 samples run through every grey level from 0 to 255 once.
  for (int i = 0; i < 16 * 16; ++i) grey.push_back(static_cast<std::uint8_t>(i));
  YBitmap bitmap;
  const Bytes file = EncodeJPEG(16, 16, grey, true);
  ByteStream stream(file);
  bitmap.LoadJPEG(stream);
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t pixel = bitmap.GetPixels()[i];
    ASSERT_EQ(pixel >> 24, 0xFFu);
    ASSERT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF);
    ASSERT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF);
  }
}

TEST(JPEGFile, StreamCutInTheMiddleStillLoads) {
  const Bytes file = EncodeJPEG(64, 64, SmoothRGB(64, 64), false);
  YBitmap bitmap;
  ByteStream stream(file, file.size() / 2);
  bitmap.LoadJPEG(stream);
  EXPECT_EQ(bitmap.GetWidth(), 64);
  EXPECT_EQ(bitmap.GetHeight(), 64);
}

TEST(JPEGFile, FailuresCarryTheLibrarysText) {
  EXPECT_EQ(LoadMessage(Bytes{}), "Error loading JPEG file - Empty input file");
  // Find returning 0 means the message starts with this prefix; the library's wording after it is
  // left open.
  EXPECT_EQ(LoadMessage(Bytes(64, 0x20)).Find(YString("Error loading JPEG file - ")), 0);
  // A header that claims 65000 x 65000: refused before anything is decoded or allocated.
  Bytes file = EncodeJPEG(8, 8, SmoothRGB(8, 8), false);
  // Finds the baseline frame marker FF C0. Two length bytes and a precision byte follow it, so the
  // height lies at i + 5 and the width at i + 7, both high byte first: 0xFDE8 is 65000. The loop
  // bound keeps i + 8 inside the file.
  for (std::size_t i = 0; i + 8 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      file[i + 5] = 0xFD;
      file[i + 6] = 0xE8;
      file[i + 7] = 0xFD;
      file[i + 8] = 0xE8;
      break;
    }
  }
  EXPECT_EQ(LoadMessage(file), "Error loading JPEG file - Image too large");
  // Four-channel files have no RGB form here: refused, not misread.
  EXPECT_EQ(LoadMessage(EncodeCMYKJPEG(8, 8)).Find(YString("Error loading JPEG file - ")), 0);
}

}  // namespace
