#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/drawing/images/YBitmap.h"
#include "product/skin/RegisterSkinImages.h"

namespace {

struct Expected {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  std::int32_t frameHeight;  // the height of one frame of the strip; the whole height for one picture
  // The frames a "count" asks for, whose height is the image's divided by it with the remainder
  // rows never shown; 0 when the frames fill the image.
  std::int32_t count = 0;
};

// Names, sizes and frame layouts the product's definition relies on.
const Expected kTable[] = {
    {"a", 34, 68, 34},           {"AGC", 70, 68, 34},          {"b", 34, 68, 34},
    {"bganim", 980, 1730, 346},  {"COPY", 70, 68, 34},         {"fader", 82, 118, 118},
    {"glassHShgain", 78, 34, 34}, {"glassmaintop", 1058, 398, 398}, {"glasspresets", 290, 48, 48},
    {"glasssidemid", 662, 118, 118}, {"GRAPH", 70, 68, 34},      {"knobDB", 176, 17776, 176}, {"knobdepth", 142, 14342, 142},
    {"knobgain", 120, 5508, 108}, {"knobgainR", 120, 5508, 108}, {"knobHISHLFfreq", 160, 882, 126},
    {"knobLOSHLFfreq", 148, 630, 126}, {"knobmain", 120, 5508, 108}, {"knobSIDEMID", 52, 2652, 52},
    {"knobSLOPE", 146, 630, 126}, {"L", 14, 40, 20},           {"lamps", 316, 520, 104},
    {"lampsbg", 316, 103, 103},  {"logo", 98, 236, 118},       {"maindesc", 758, 284, 284},
    {"meter", 14, 458, 14, 32},     {"meterbg", 24, 458, 458},    {"PASTE", 70, 68, 34},
    {"plugin", 1800, 1560, 1560}, {"POWER", 70, 96, 48},       {"presets", 290, 96, 48},
    {"R", 14, 40, 20},           {"REDO", 34, 68, 34},         {"UNDO", 34, 68, 34},
};

bool FramesEqual(const YBitmap& bitmap, std::int32_t frameHeight, std::int32_t a, std::int32_t b) {
  const std::size_t frameBytes = std::size_t(bitmap.GetWidth()) * std::size_t(frameHeight) * 4;
  return std::memcmp(bitmap.GetPixels() + std::size_t(a) * frameBytes / 4,
                     bitmap.GetPixels() + std::size_t(b) * frameBytes / 4, frameBytes) == 0;
}

// Pixels that are neither transparent nor all one colour: a picture, not a grey box.
bool HasDrawing(const YBitmap& bitmap, std::int32_t top, std::int32_t rows) {
  const std::uint32_t* first = bitmap.GetPixels() + std::size_t(top) * bitmap.GetWidth();
  bool visible = false;
  bool varied = false;
  for (std::size_t i = 0; i < std::size_t(rows) * bitmap.GetWidth(); ++i) {
    visible = visible || (first[i] >> 24) != 0;
    varied = varied || first[i] != first[0];
  }
  return visible && varied;
}

TEST(SkinImages, EveryImageDecodesWithItsSizeAndFrames) {
  ASSERT_EQ(std::size(kTable), std::size_t(kSkinImageCount));
  YImageRepository repository;
  RegisterSkinImagesInto(repository, kSkinImages, kSkinImageCount);
  for (std::int32_t i = 0; i < kSkinImageCount; ++i) {
    const Expected& row = kTable[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(kSkinImages[i].name, row.name);
    YImageRepository::Image* image = repository.Find(YString::FromLatin1(row.name));
    ASSERT_NE(image, nullptr);
    YBitmap direct;
    direct.LoadYIMGFromMemory(kSkinImages[i].data, kSkinImages[i].size);
    const YBitmap& bitmap = image->GetBitmap();
    ASSERT_EQ(bitmap.GetWidth(), row.width);
    ASSERT_EQ(bitmap.GetHeight(), row.height);
    EXPECT_EQ(std::memcmp(direct.GetPixels(), bitmap.GetPixels(), std::size_t(row.width) * row.height * 4), 0);
    const std::int32_t frames = row.count != 0 ? row.count : row.height / row.frameHeight;
    if (row.count != 0) {
      ASSERT_EQ(row.height / row.count, row.frameHeight);
    } else {
      ASSERT_EQ(frames * row.frameHeight, row.height);
    }
    for (std::int32_t f = 0; f < frames; ++f) {
      EXPECT_TRUE(HasDrawing(bitmap, f * row.frameHeight, row.frameHeight)) << "frame " << f;
      // Every state of a strip shows something of its own.
      if (f > 0) {
        EXPECT_FALSE(FramesEqual(bitmap, row.frameHeight, f - 1, f)) << "frame " << f;
      }
    }
  }
}

// The strips a knob draws one frame of have a restart point before every band of whole frames
// (one frame, or a few small ones): each band inflates alone to its rows of the whole picture, or
// of the picture halved; a band that is not there is a corrupt image. The other pictures are
// drawn whole and have none.
TEST(SkinImages, EveryKnobStripsFramesDecodeAloneAsTheirRowsOfThePicture) {
  for (std::int32_t i = 0; i < kSkinImageCount; ++i) {
    const Expected& row = kTable[i];
    const SkinImageData& image = kSkinImages[i];
    SCOPED_TRACE(row.name);
    const std::string name = row.name;
    const bool strip = name == "bganim" || name == "lamps" || name.rfind("knob", 0) == 0;
    if (!strip) {
      EXPECT_EQ(image.bands.rows, 0);
      continue;
    }
    ASSERT_GT(image.bands.rows, 0);
    EXPECT_EQ(image.bands.rows % row.frameHeight, 0);
    EXPECT_LT((image.bands.rows - row.frameHeight) * row.width * 4, 32768) << "a band of one frame too many";
    ASSERT_EQ(image.bands.count, (row.height + image.bands.rows - 1) / image.bands.rows);
    YBitmap whole;
    whole.LoadYIMGFromMemory(image.data, image.size);
    YBitmap half;
    half.Halve(whole);
    for (std::int32_t band = 0; band < image.bands.count; ++band) {
      SCOPED_TRACE(band);
      for (const YBitmap* picture : {&whole, &half}) {
        const bool halved = picture == &half;
        YBitmap rows;
        rows.LoadYIMGBandFromMemory(image.data, image.size, image.bands, band, halved);
        const std::int32_t top = band * image.bands.rows / (halved ? 2 : 1);
        const std::int32_t height = std::min(image.bands.rows / (halved ? 2 : 1), picture->GetHeight() - top);
        ASSERT_EQ(rows.GetWidth(), picture->GetWidth());
        ASSERT_EQ(rows.GetHeight(), height);
        const std::size_t width = std::size_t(rows.GetWidth());
        EXPECT_EQ(std::memcmp(rows.GetPixels(), picture->GetPixels() + width * std::size_t(top), width * std::size_t(height) * 4), 0);
      }
    }
    for (const std::int32_t missing : {-1, image.bands.count}) {
      YBitmap rows;
      try {
        rows.LoadYIMGBandFromMemory(image.data, image.size, image.bands, missing, false);
        ADD_FAILURE() << "no exception for band " << missing;
      } catch (const YException& error) {
        EXPECT_EQ(error.GetMessage(), YString("YIMG file is corrupt."));
      }
    }
  }
}

// Every picture the editor halves (even sides, a half wider than a set's narrowest entry) comes
// with its half, the background, drawn stretched, with its stretch to half its size, and the rest
// with the picture itself: each the pixels the editor would make of the whole picture, as its
// pixels are (a strip's too), drawn in place.
TEST(SkinImages, EveryPictureComesAsTheEditorFirstShowsIt) {
  for (std::int32_t i = 0; i < kSkinImageCount; ++i) {
    const Expected& row = kTable[i];
    const SkinImageData& image = kSkinImages[i];
    SCOPED_TRACE(row.name);
    const bool background = std::string(row.name) == "plugin";
    const bool halvable = row.width % 2 == 0 && row.height % 2 == 0 && row.width / 2 > 7;
    EXPECT_EQ(image.shown.stretched, background);
    YBitmap whole;
    whole.LoadYIMGFromMemory(image.data, image.size);
    const YSize size = halvable ? YSize{row.width / 2, row.height / 2} : YSize{row.width, row.height};
    YBitmap expected{size};
    if (background) {
      YRect all{0, 0, size.width - 1, size.height - 1};
      expected.StretchCopy(all, whole, 0, 0, float(row.width - 1), float(row.height - 1), 0xFF000000u, 1);
    } else if (halvable) {
      expected.Halve(whole);
    } else {
      expected.CopyFrom(whole);
    }
    const std::size_t width = std::size_t(size.width);
    ASSERT_NE(image.shown.pixels, nullptr);
    EXPECT_EQ(image.shown.data, nullptr);
    ASSERT_EQ(image.shown.pixelsSize.width, size.width);
    ASSERT_EQ(image.shown.pixelsSize.height, size.height);
    EXPECT_EQ(std::memcmp(image.shown.pixels, expected.GetPixels(), width * std::size_t(size.height) * 4), 0);
  }
}

const YBitmap& LoadedImage(YBitmap& bitmap, const char* name) {
  for (std::int32_t i = 0; i < kSkinImageCount; ++i) {
    if (std::string(kSkinImages[i].name) == name) bitmap.LoadYIMGFromMemory(kSkinImages[i].data, kSkinImages[i].size);
  }
  return bitmap;
}

// How much of one frame is lit: the opacity of its pixels, summed.
double LitArea(const YBitmap& bitmap, std::int32_t top, std::int32_t rows) {
  double area = 0;
  for (std::size_t i = std::size_t(top) * bitmap.GetWidth(); i < std::size_t(top + rows) * bitmap.GetWidth(); ++i) {
    area += double(bitmap.GetPixels()[i] >> 24) / 255;
  }
  return area;
}

// The meter control shows frame round(31 x level) of its 32: the first is silence, and the lamp's
// light spreads with every frame, so a louder signal never looks quieter.
TEST(SkinImages, TheMeterLightsUpFrameByFrameFromSilence) {
  YBitmap meter;
  LoadedImage(meter, "meter");
  ASSERT_EQ(meter.GetHeight() / 32, 14);
  for (std::int32_t f = 1; f < 32; ++f) {
    EXPECT_GT(LitArea(meter, f * 14, 14), LitArea(meter, (f - 1) * 14, 14)) << "frame " << f;
  }
}

TEST(SkinImages, TheDrawingIsOpaqueWhereTheBackgroundIs) {
  YBitmap background;
  LoadedImage(background, "plugin");
  ASSERT_EQ(background.GetWidth(), 1800);
  for (std::int64_t i = 0; i < std::int64_t{1800} * 1030; ++i) ASSERT_EQ(background.GetPixels()[i] >> 24, 0xFFu) << i;
}

TEST(SkinImages, ADamagedImageStopsTheRegistrationAfterTheEarlierOnes) {
  std::vector<std::uint8_t> damaged(kSkinImages[1].data, kSkinImages[1].data + kSkinImages[1].size);
  damaged[0] = 'X';
  const std::vector<std::uint8_t> tooShort(kSkinImages[2].data, kSkinImages[2].data + 20);
  struct Row {
    const std::vector<std::uint8_t>* bytes;
    const char* message;
  };
  for (const Row& row : {Row{&damaged, "YIMG file is corrupt."},
                         Row{&tooShort, "Could not read the required data from stream."}}) {
    const SkinImageData images[] = {kSkinImages[0],
                                    {"broken", row.bytes->data(), static_cast<std::int32_t>(row.bytes->size()), {}, {}},
                                    kSkinImages[3]};
    YImageRepository repository;
    try {
      RegisterSkinImagesInto(repository, images, 3);
      ADD_FAILURE() << "no exception";
    } catch (const YException& error) {
      EXPECT_EQ(error.GetMessage(), YString::FromLatin1(row.message));
    }
    EXPECT_EQ(repository.GetCount(), 1);
    EXPECT_NE(repository.Find(YString("a")), nullptr);
    EXPECT_EQ(repository.Find(YString("broken")), nullptr);
  }
}

TEST(SkinImages, RegisteredOncePerProcessAndFoundWithoutCase) {
  YImageRepository& global = GetGlobalImageRepository();
  const std::int32_t before = global.GetCount();
  RegisterSkinImages();
  const std::int32_t after = global.GetCount();
  RegisterSkinImages();
  RegisterSkinImages();
  // Only the first call in the process adds the pictures, whichever test ran it.
  EXPECT_EQ(global.GetCount(), after);
  EXPECT_TRUE(after - before == kSkinImageCount || after == before);
  for (const char* name : {"undo", "UNDO", "Undo", "KNOBmain"}) {
    SCOPED_TRACE(name);
    YImageRepository::Image* image = global.Find(YString::FromLatin1(name));
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->PeekBitmap().GetWidth(), 0);
  }
}

}  // namespace
